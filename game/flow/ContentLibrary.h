// The content of a run: the data assets and levels of the content folder, the game's settings
// objects made from them, and the level list the level manager reads. With watching on (window
// mode) each level load first reloads the folder when one of its files changed; content that no
// longer validates refuses the load and the last good content stays in use, untouched.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/content/ContentDatabase.h"
#include "game/enemies/EnemyAssets.h"
#include "game/flow/PrefabsContainer.h"

namespace sf {

class ResourceData;

class ContentLibrary {
public:
    explicit ContentLibrary(std::string contentDir);
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    /// Loads the folder. False, with every fault in faults() (and logged), when it has any.
    bool Load();
    /// Start-up: loads the folder as Load does, but of the levels' navigation checks only the
    /// one of the level at `firstLevel` runs now; the others wait for CheckNextLevel. Until
    /// they have all passed no other level is built (Refresh runs what is left first). The
    /// Refresh that follows it first takes this load's reading of the folder as current.
    bool LoadCheckingFirst(int firstLevel);
    /// Levels whose navigation check is still to run.
    bool HasUncheckedLevels() const { return !_unchecked.empty(); }
    /// Runs one waiting navigation check (one bake, a few milliseconds). A fault is reported as
    /// a load's are (logged with the others' checks, in faults(), OnLoaded raised); the level in
    /// play stays, and no level is built from the folder until its files change.
    void CheckNextLevel();
    /// Called before a level load. With watching on and a changed folder it loads the folder
    /// again. True when good content is in use afterwards, so the load may go ahead.
    bool Refresh() { return Refresh(-1); }
    /// Refresh before building the level at `levelIndex` (clamped as the level manager does):
    /// the navigation checks still waiting run first, unless that level's has run already.
    bool Refresh(int levelIndex);

    /// Reload changed files at level loads (window mode); off by default.
    void SetWatch(bool watch) { _watch = watch; }
    bool watching() const { return _watch; }

    const std::string& dir() const { return _dir; }
    /// Some good content is in use.
    bool loaded() const { return _current != nullptr; }
    /// The faults of the last load when it failed ("file: path: reason"); empty after a good one.
    const std::vector<std::string>& faults() const { return _faults; }
    /// Good loads so far.
    int generation() const { return _generation; }
    /// Raised after every load, good or bad.
    Event<> OnLoaded;

    /// The content in use (only while loaded()).
    const ContentDatabase& content() const { return _current->content; }
    const EnemyAssets& enemyAssets() const { return _current->assets; }
    /// The level list, one template per level file in playing order. The object stays the same
    /// for the library's life; a reload replaces its templates.
    PrefabsContainer& levels() { return _levels; }
    /// The resource kinds in authored order. A reload updates them in place, so the pointers
    /// stay valid as long as the library.
    const std::vector<const ResourceData*>& resources() const { return _resourceList; }

private:
    /// One good load: the levels built from it point into it, so it lives on after a reload
    /// until the levels built from it are gone.
    struct Generation {
        ContentDatabase content;
        EnemyAssets assets;
        int supersededAtFrame = -1;
    };
    /// What the folder holds: every file with its size and a hash of its bytes. The files are
    /// small, and change times are too coarse to tell two quick saves apart.
    struct FileStamp {
        std::string path;
        int64_t size = 0;
        uint64_t hash = 0;
        bool operator==(const FileStamp&) const = default;
    };
    using Fingerprint = std::vector<FileStamp>;

    bool LoadFrom(Fingerprint fingerprint, int firstLevel = -1);
    void ReportFaults(std::vector<std::string> faults, Fingerprint failed);
    /// Runs the waiting navigation checks (all of them, unless the level at `levelIndex` was
    /// checked already); false when the content in use failed one.
    bool ChecksPassedFor(int levelIndex);
    Fingerprint Scan() const;
    void Install(std::unique_ptr<Generation> generation);
    void UpdateResources(const ContentDatabase& content);

    std::string _dir;
    bool _watch = false;
    std::unique_ptr<Generation> _current;
    std::vector<std::unique_ptr<Generation>> _retired;
    Fingerprint _goodFingerprint;
    Fingerprint _failedFingerprint;
    std::vector<std::string> _faults;
    /// Start-up: levels of the content in use whose navigation check has not run yet, and
    /// whether one that ran later failed (the content in use then has faults of its own).
    std::vector<std::size_t> _unchecked;
    bool _inUseFailed = false;
    /// The start-up load has just read the folder and nothing has happened since.
    bool _startReadingFresh = false;
    int _generation = 0;
    PrefabsContainer _levels;
    std::vector<std::unique_ptr<ResourceData>> _resources;
    std::vector<const ResourceData*> _resourceList;
};

}  // namespace sf
