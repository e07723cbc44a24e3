// samples: engine features to look at one by one in a window. PageDown / PageUp (or N / P)
// step through the samples, F1 shows the developer overlay, F11 goes fullscreen.
//   samples [--sample NAME] [--list] [--overlay] [--frames N] [--screenshot F.png] [--probes F.json]
// With --screenshot it renders N frames (default 30) at a fixed 1/60 s, writes the PNG (and
// the sample's probes), and exits.
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/platform/sdl/WindowHost.h"
#include "samples/SampleRegistry.h"

namespace {

// Filled by Parse and read by main. An empty string means the option was not given.
struct Options {
    std::string sample;
    std::string screenshot;
    std::string probes;
    int frames = 30;
    bool list = false;
    bool overlay = false;  ///< start with the developer overlay shown
};

// Stops at the first bad argument with the reason in error. Options read before it stay in o, and
// a repeated option overwrites its earlier value.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. It does not look at dashes: "--sample --list" asks for a sample named
        // "--list".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--sample") {
            if (!value(o.sample)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--probes") {
            if (!value(o.probes)) return false;
        } else if (a == "--list")
            o.list = true;
        else if (a == "--overlay")
            o.overlay = true;
        else if (a == "--frames") {
            if (!value(v)) return false;
            // The end check refuses trailing text: for "12x" from_chars reads 12 and stops at the
            // x, so p is not the end. "0" and "-3" read well but fail the lower bound, and a
            // number too large for int sets ec.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), o.frames);
            if (ec != std::errc() || p != v.data() + v.size() || o.frames < 1) {
                error = "--frames needs a count of 1 or more";
                return false;
            }
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace sf;
    Options options;
    std::string error;
    if (!Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "samples: %s\n", error.c_str());
        return 2;
    }
    const auto& samples = SampleRegistry::all();
    if (options.list) {
        for (const Sample& s : samples) std::printf("%-18s %s\n", s.name.c_str(), s.title.c_str());
        return 0;
    }
    if (samples.empty()) {
        std::fprintf(stderr, "samples: none registered\n");
        return 1;
    }
    int current = 0;
    if (!options.sample.empty()) {
        const Sample* s = SampleRegistry::Find(options.sample);
        if (!s) {
            std::fprintf(stderr, "samples: no sample '%s' (see --list)\n", options.sample.c_str());
            return 2;
        }
        // Find points into the same vector that samples refers to, so the pointer difference is
        // the sample's index.
        current = static_cast<int>(s - samples.data());
    }

    WindowHostOptions hostOptions;
    hostOptions.window.title = "Stackfort samples";
    hostOptions.screenshotPath = options.screenshot;
    hostOptions.screenshotFrames = options.frames;
    WindowHost host;
    if (!host.Open(hostOptions, error)) {
        std::fprintf(stderr, "samples: %s\n", error.c_str());
        return 1;
    }

    host.overlay().SetVisible(options.overlay);
    std::unique_ptr<Scene> scene;
    // Replaces the scene in a fixed order: the old one is detached from the host before it is
    // destroyed, and the new one is active and attached before build fills it.
    auto load = [&](int index) {
        if (scene) host.Detach(*scene);
        scene.reset();
        // Adding the size first keeps a step back from 0 in range, since % keeps a negative sign.
        // With 5 samples, -1 gives 4 % 5 = 4, and 5 gives 10 % 5 = 0.
        current = (index + static_cast<int>(samples.size())) % static_cast<int>(samples.size());
        const Sample& s = samples[static_cast<size_t>(current)];
        // The same seed at each load keeps a sample's random draws independent of the samples
        // shown before it.
        Random::Seed(7);
        scene = std::make_unique<Scene>();
        scene->MakeActive();
        host.Attach(*scene);
        s.build(*scene);
        SDL_SetWindowTitle(host.window().handle(), ("Stackfort samples: " + s.title).c_str());
        Log::InfoF("sample ", s.name, ": ", s.title);
    };
    int step = 0;  // samples to move by, asked for by a key
    // The listener only notes the step. The loop swaps the scene later, between BeginFrame and
    // Frame, so no scene is destroyed during event handling. The address of step is also the key
    // that removes the listener.
    host.window().AddEventListener(&step, [&](const SDL_Event& e) {
        if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
        switch (e.key.keysym.sym) {
            case SDLK_PAGEDOWN:
            case SDLK_n: step = 1; return true;
            case SDLK_PAGEUP:
            case SDLK_p: step = -1; return true;
            default: return false;
        }
    });
    load(current);

    float dt = 0;
    while (host.BeginFrame(dt)) {
        if (step != 0) {
            load(current + step);
            step = 0;
        }
        scene->Frame(dt);
        host.EndFrame();
    }
    int rc = 0;
    if (!options.screenshot.empty()) {
        rc = host.screenshotWritten() ? 0 : 1;
        const Sample& s = samples[static_cast<size_t>(current)];
        if (!options.probes.empty()) {
            std::vector<Probe> probes;
            // A sample without probes still gets a file, written from an empty list.
            if (s.probes) s.probes(*scene, probes);
            if (!WriteProbes(options.probes, probes, Screen::width(), Screen::height())) {
                std::fprintf(stderr, "samples: cannot write %s\n", options.probes.c_str());
                rc = 1;
            }
        }
    }
    host.window().RemoveEventListener(&step);
    if (scene) host.Detach(*scene);
    scene.reset();
    return rc;
}
