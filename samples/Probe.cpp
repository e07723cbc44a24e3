/*
 * Builds the expectations a screenshot is checked against and saves them as JSON. The three
 * factories fill in a Probe and leave the other fields at their defaults; ColorAt also projects
 * its world point through the main camera, so the camera must already be in its final place. Lit
 * predicts the colour of a lit surface to pass in as the expected value. WriteProbes then stores
 * the finished list with the image size.
 */
#include "samples/Probe.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/RenderSettings.h"

namespace sf {

Probe Probe::ColorAt(std::string name, Vec3 world, Color expected, float halfSize) {
    Probe p;
    p.name = std::move(name);
    Camera* cam = Camera::main();
    // Without a main camera the square is centred on the screen origin.
    Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3{};
    p.rect = {s.x - halfSize, s.y - halfSize, halfSize * 2, halfSize * 2};
    p.color = expected;
    return p;
}

Probe Probe::ColorInRect(std::string name, Rect screen, Color expected) {
    Probe p;
    p.name = std::move(name);
    p.rect = screen;
    p.color = expected;
    return p;
}

Probe Probe::ContentIn(std::string name, Rect screen, Color background, int minPixels) {
    Probe p;
    p.name = std::move(name);
    p.kind = Kind::Content;
    p.rect = screen;
    p.color = background;
    p.minPixels = minPixels;
    return p;
}

Color Probe::Lit(Color albedo, Vec3 normal, const RenderSettings& s) {
    Vec3 n = normal.Normalized();
    // lightDirection points away from the light, hence the minus; faces turned away get 0, not
    // negative light.
    float lambert = std::max(Vec3::Dot(n, -s.lightDirection.Normalized()), 0.0f);
    // Blends the ambient by slope: a normal straight up gives 1, all sky; sideways 0.5; straight
    // down 0, all ground.
    float t = n.y * 0.5f + 0.5f;
    Color ambient = Color::Lerp(s.ambientGround, s.ambientSky, t);
    // For example, albedo 0.5, ambient 0.4, light 1 and lambert 0.8 give 0.5 * 1.2 = 0.6.
    auto ch = [&](float a, float amb, float light) { return Clamp01(a * (amb + light * lambert)); };
    return {ch(albedo.r, ambient.r, s.lightColor.r), ch(albedo.g, ambient.g, s.lightColor.g),
            ch(albedo.b, ambient.b, s.lightColor.b), 1};
}

bool WriteProbes(const std::string& path, const std::vector<Probe>& probes, int width, int height) {
    nlohmann::json list = nlohmann::json::array();
    for (const Probe& p : probes)
        list.push_back({{"name", p.name},
                        {"kind", p.kind == Probe::Kind::Color ? "color" : "content"},
                        {"x", p.rect.x},
                        {"y", p.rect.y},
                        {"w", p.rect.width},
                        {"h", p.rect.height},
                        {"r", p.color.r},
                        {"g", p.color.g},
                        {"b", p.color.b},
                        {"tolerance", p.tolerance},
                        {"minPixels", p.minPixels}});
    std::ofstream out(path);
    out << nlohmann::json{{"width", width}, {"height", height}, {"probes", list}}.dump(1) << "\n";
    // False if the file could not be opened.
    return static_cast<bool>(out);
}

}  // namespace sf
