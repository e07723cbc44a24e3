#include "game/flow/ContentLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/content/ContentLoader.h"
#include "game/economy/ResourceData.h"
#include "game/level/LevelBuilder.h"

namespace sf {

namespace fs = std::filesystem;

ContentLibrary::ContentLibrary(std::string contentDir) : _dir(std::move(contentDir)) {}

ContentLibrary::~ContentLibrary() = default;

bool ContentLibrary::Load() { return LoadFrom(Scan()); }

bool ContentLibrary::LoadCheckingFirst(int firstLevel) {
    const bool loaded = LoadFrom(Scan(), std::max(firstLevel, 0));
    _startReadingFresh = loaded;
    return loaded;
}

void ContentLibrary::CheckNextLevel() {
    _startReadingFresh = false;
    if (!_current) _unchecked.clear();
    if (_unchecked.empty()) return;
    std::vector<std::string> faults;
    const LevelData& level = _current->content.levels.at(_unchecked.front());
    _unchecked.erase(_unchecked.begin());
    if (ContentLoader::CheckNavigation(level, faults)) return;
    // Every fault at once, as a load lists them: the checks still waiting run now.
    for (std::size_t i : _unchecked) ContentLoader::CheckNavigation(_current->content.levels.at(i), faults);
    _unchecked.clear();
    _inUseFailed = true;
    ReportFaults(std::move(faults), _goodFingerprint);
}

bool ContentLibrary::ChecksPassedFor(int levelIndex) {
    // No level is built from content whose checks have not all passed; the one played first
    // was checked at the load.
    bool checked = false;
    if (levelIndex >= 0 && _current && !_current->content.levels.empty()) {
        const std::size_t index = std::min(static_cast<std::size_t>(levelIndex), _current->content.levels.size() - 1);
        checked = std::find(_unchecked.begin(), _unchecked.end(), index) == _unchecked.end();
    }
    if (!checked)
        while (!_unchecked.empty()) CheckNextLevel();
    return !_inUseFailed;
}

bool ContentLibrary::Refresh(int levelIndex) {
    if (!_watch) return ChecksPassedFor(levelIndex) && loaded();
    // The level load right after the start-up load (the loading frame) builds from what that
    // load read a moment before rather than reading every file again on the way to the first
    // frame; an edit made in between is still newer than that reading, so the next load takes it.
    Fingerprint now = std::exchange(_startReadingFresh, false) ? _goodFingerprint : Scan();
    if (loaded() && !_inUseFailed && now == _goodFingerprint) {
        if (!ChecksPassedFor(levelIndex)) return false;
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

bool ContentLibrary::LoadFrom(Fingerprint fingerprint, int firstLevel) {
    _startReadingFresh = false;
    auto generation = std::make_unique<Generation>();
    std::vector<std::string> faults;
    std::vector<std::size_t> unchecked;
    if (!ContentLoader::LoadAllButNavigation(_dir, firstLevel, generation->content, faults, unchecked)) {
        ReportFaults(std::move(faults), std::move(fingerprint));
        return false;
    }
    generation->assets = EnemyAssets(generation->content.enemies, generation->content.waves);
    _goodFingerprint = std::move(fingerprint);
    _faults.clear();
    _unchecked = std::move(unchecked);
    _inUseFailed = false;
    Install(std::move(generation));
    if (_generation > 1) Log::InfoF("content reloaded from ", _dir);
    OnLoaded.Raise();
    return true;
}

void ContentLibrary::ReportFaults(std::vector<std::string> faults, Fingerprint failed) {
    _faults = std::move(faults);
    _failedFingerprint = std::move(failed);
    for (const std::string& fault : _faults) Log::Error(fault);
    const char* outcome = !loaded()      ? ": no level can be built"
                          : _inUseFailed ? ": the level in play stays, no other level is built"
                                         : ": the last good content stays in use";
    Log::ErrorF(_faults.size(), _faults.size() == 1 ? " content fault" : " content faults", " in ", _dir, outcome);
    OnLoaded.Raise();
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
