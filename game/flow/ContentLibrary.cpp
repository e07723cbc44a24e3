#include "game/flow/ContentLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/content/ContentLoader.h"
#include "game/economy/ResourceData.h"
#include "game/flow/LevelBuilder.h"

namespace sf {

namespace fs = std::filesystem;

ContentLibrary::ContentLibrary(std::string contentDir) : _dir(std::move(contentDir)) {}

ContentLibrary::~ContentLibrary() = default;

bool ContentLibrary::Load() { return LoadFrom(Scan()); }

bool ContentLibrary::Refresh() {
    if (!_watch) return loaded();
    Fingerprint now = Scan();
    if (loaded() && now == _goodFingerprint) {
        // The files went back to what is in use: the faults of the edit in between are over.
        if (!_faults.empty()) {
            _faults.clear();
            OnLoaded.Raise();
        }
        return true;
    }
    // Nothing changed since the last failed attempt: it would fail the same way again.
    if (!_faults.empty() && now == _failedFingerprint) return false;
    return LoadFrom(std::move(now));
}

bool ContentLibrary::LoadFrom(Fingerprint fingerprint) {
    auto generation = std::make_unique<Generation>();
    std::vector<std::string> faults;
    if (!ContentLoader::LoadAll(_dir, generation->content, faults)) {
        _faults = std::move(faults);
        _failedFingerprint = std::move(fingerprint);
        for (const std::string& fault : _faults) Log::Error(fault);
        Log::ErrorF(_faults.size(), _faults.size() == 1 ? " content fault" : " content faults", " in ", _dir,
                    loaded() ? ": the last good content stays in use" : ": no level can be built");
        OnLoaded.Raise();
        return false;
    }
    generation->assets = EnemyAssets(generation->content);
    _goodFingerprint = std::move(fingerprint);
    _faults.clear();
    Install(std::move(generation));
    if (_generation > 1) Log::InfoF("content reloaded from ", _dir);
    OnLoaded.Raise();
    return true;
}

void ContentLibrary::Install(std::unique_ptr<Generation> generation) {
    // A level built from a retired load is destroyed at the end of the frame that replaced it;
    // loads retired in an earlier frame have no level left.
    const int frame = Time::frameCount();
    std::erase_if(_retired, [frame](const std::unique_ptr<Generation>& g) { return g->supersededAtFrame < frame; });
    if (_current) {
        _current->supersededAtFrame = frame;
        _retired.push_back(std::move(_current));
    }
    _current = std::move(generation);
    ++_generation;

    _levels.levels.clear();
    for (const LevelData& level : _current->content.levels)
        _levels.levels.push_back(LevelBuilder::Make(level, _current->assets, _current->content));
    UpdateResources(_current->content);
}

void ContentLibrary::UpdateResources(const ContentDatabase& content) {
    for (const auto& entry : content.resources.entries()) {
        auto same = std::find_if(_resources.begin(), _resources.end(), [&](const std::unique_ptr<ResourceData>& r) {
            return r->Type() == entry.value.Type();
        });
        if (same != _resources.end()) {
            **same = entry.value;
        } else {
            _resources.push_back(std::make_unique<ResourceData>(entry.value));
            _resourceList.push_back(_resources.back().get());
        }
    }
}

ContentLibrary::Fingerprint ContentLibrary::Scan() const {
    Fingerprint out;
    std::error_code ec;
    for (const char* folder : {"assets", "levels"}) {
        fs::directory_iterator it(fs::path(_dir) / folder, ec), end;
        if (ec) continue;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            FileStamp stamp;
            stamp.path = std::string(folder) + "/" + it->path().filename().string();
            std::ifstream in(it->path(), std::ios::binary);
            if (in) {
                const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                stamp.size = static_cast<int64_t>(bytes.size());
                stamp.hash = std::hash<std::string>{}(bytes);
            } else {
                stamp.size = -1;
            }
            out.push_back(std::move(stamp));
        }
    }
    std::sort(out.begin(), out.end(), [](const FileStamp& a, const FileStamp& b) { return a.path < b.path; });
    return out;
}

}  // namespace sf
