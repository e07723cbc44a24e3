/*
 * Turns a vertex and a fragment source into one linked GL program, held by id and deleted with the
 * object. Build drops the earlier program, compiles both stages through Compile and links them; a
 * failure leaves the id at 0 and the reason, prefixed with the program's name, in the error
 * string. These calls need a current GL context, except Destroy on an id of 0, which makes no GL
 * call.
 */
#include "engine/render/gl/GlProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <vector>

namespace sf {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as an empty C string.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() { Destroy(); }

void GlProgram::Use() const { glUseProgram(_id); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

void GlProgram::Destroy() {
    if (_id) glDeleteProgram(_id);
    _id = 0;
}

bool GlProgram::Build(const char* name, const char* vs, const char* fs, std::string& error) {
    Destroy();
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) {
        error = std::string(name) + ": " + error;
        return false;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        error = std::string(name) + ": " + error;
        return false;
    }
    _id = glCreateProgram();
    glAttachShader(_id, v);
    glAttachShader(_id, f);
    glLinkProgram(_id);
    // Deleting an attached shader only marks it: GL frees it when the program that holds it goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(_id, len, nullptr, log.data());
        error = std::string(name) + ": link: " + log.data();
        Destroy();
        return false;
    }
    return true;
}

}  // namespace sf
