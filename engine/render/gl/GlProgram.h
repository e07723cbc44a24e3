// A linked GLSL program with its uniforms looked up by name. (No GL header here, so users
// of the renderer need none.)
#pragma once

#include <string>

namespace sf {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; on failure fills `error` with the compiler's words.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Destroy();
    void Use() const;
    int Uniform(const char* name) const;
    unsigned id() const { return _id; }

private:
    unsigned _id = 0;  ///< GL program name
};

}  // namespace sf
