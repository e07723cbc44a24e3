// The running world: owns every GameObject, runs the frame in its fixed order, instantiates
// templates, destroys at the frame's safe point, and loads scenes by build index.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sf {

class RoutineScheduler;
class TweenManager;

/// A subsystem that takes part in the frame (routines, tweens, physics, navigation, drawing).
/// Each hook runs at its place in the frame order; systems run in the order they were added.
class ISceneSystem {
public:
    virtual ~ISceneSystem() = default;
    virtual void OnInput(float dt) { (void)dt; }
    /// After every component's FixedUpdate, once per fixed step.
    virtual void OnPhysicsStep(float fixedDt) { (void)fixedDt; }
    virtual void OnAfterFixedStep() {}
    /// After every component's Update.
    virtual void OnAfterUpdate(float dt) { (void)dt; }
    virtual void OnAnimate(float dt) { (void)dt; }
    virtual void OnNavigate(float dt) { (void)dt; }
    /// After every component's LateUpdate.
    virtual void OnAfterLateUpdate() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
    /// The object stopped being active in the hierarchy (deactivated or about to be destroyed).
    virtual void OnObjectDeactivated(GameObject& obj) { (void)obj; }
    virtual void OnComponentDestroyed(Component& c) { (void)c; }
};

/// An object template: a builder that fills a fresh root object with its tree and components.
/// Awake and OnEnable of everything it creates run after the builder returns, so authored
/// fields set by the builder are in place when the components wake.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous scene load; completes at the end of the frame it was asked in.
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    Event<> OnCompleted;
};

class Scene {
public:
    static constexpr int kMaxFixedStepsPerFrame = 5;

    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The scene whose frame is running (or the last one created); game-wide statics use it.
    static Scene* Active() { return _active; }
    void MakeActive() { _active = this; }

    // Objects
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    /// Runs `build` like a template builder: components created inside wake after it returns.
    void Build(const std::function<void()>& build);
    /// Removes the object and its children at the end of the frame, or after `delay` seconds.
    void Destroy(GameObject* obj, float delay = 0);
    void DontDestroyOnLoad(GameObject* obj);

    /// Components of type T on objects active in the hierarchy, in creation order.
    template <typename T> std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : _allComponents)
            if (c && !c->_destroyed && c->_gameObject->activeInHierarchy())
                if (auto* t = ComponentCast<T>(c)) out.push_back(t);
        return out;
    }
    template <typename T> T* FindObjectOfType() const {
        for (Component* c : _allComponents)
            if (c && !c->_destroyed && c->_gameObject->activeInHierarchy())
                if (auto* t = ComponentCast<T>(c)) return t;
        return nullptr;
    }
    /// The first component of type T on an active object for which `pred` holds; no allocation.
    template <typename T, typename Pred> T* FindObjectOfType(Pred pred) const {
        for (Component* c : _allComponents)
            if (c && !c->_destroyed && c->_gameObject->activeInHierarchy())
                if (auto* t = ComponentCast<T>(c); t && pred(*t)) return t;
        return nullptr;
    }
    /// An active object by name, or nullptr.
    GameObject* Find(std::string_view name) const;
    int ObjectCount() const { return static_cast<int>(_objects.size()); }

    // Frame
    /// Runs one whole frame of `dt` seconds in the fixed order.
    void Frame(float dt);
    double time() const { return _time; }
    int frameCount() const { return _frameCount; }
    /// Grows whenever an object gains its first component with trigger callbacks.
    uint32_t triggerHearersVersion() const { return _triggerHearersVersion; }
    float fixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float dt) { _fixedDeltaTime = dt; }
    int targetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Systems
    template <typename T, typename... Args> T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        _systems.push_back({std::type_index(typeid(T)), std::move(s)});
        return ref;
    }
    template <typename T> T* GetSystem() const {
        for (auto& s : _systems)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }
    template <typename T> T& GetOrAddSystem() {
        if (T* s = GetSystem<T>()) return *s;
        return AddSystem<T>(*this);
    }
    RoutineScheduler& routines() { return *_routines; }
    TweenManager& tweens() { return *_tweens; }

    // Scenes by build index
    void RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> build);
    /// Single mode replaces every object not kept across loads. Takes effect at the end of the frame.
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads right now (start-up, tests).
    void LoadSceneImmediate(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    int activeSceneIndex() const { return _activeSceneIndex; }
    const std::string& activeSceneName() const;
    Event<int> OnSceneLoaded;

private:
    /// Calls `call` on every system, by index: a system added during the call (a component's
    /// first use of one, from a callback) would move the list under a range loop.
    template <typename Call> void ForEachSystem(Call call) {
        for (size_t i = 0; i < _systems.size(); ++i) call(*_systems[i].system);
    }

    friend class GameObject;
    friend class Component;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<ISceneSystem> system;
    };
    struct PendingDestroy {
        Ref<GameObject> obj;
        double time;
    };
    struct PendingLoad {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;
    };
    struct SceneEntry {
        std::string name;
        std::function<void(Scene&)> build;
    };

    void Register(GameObject* obj, GameObject* parent);
    void WakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void AddToPasses(Component* c);
    void RemoveFromPasses(Component* c);
    void RunPass(int pass);
    void FixedStep();
    void RunStarts();
    void ProcessDestroys();
    void DestroyNow(GameObject* obj);
    void Free(GameObject* obj);
    void ProcessLoads();
    void CompactLists();
    void NotifyDeactivated(GameObject& obj);
    void BeginBuild() { ++_buildDepth; }
    void EndBuild();

    static inline Scene* _active = nullptr;

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Component*> _allComponents;
    std::vector<Component*> _passLists[3];
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _pendingWake;
    std::vector<Transform*> _destroyPending;  ///< DestroyNow's lists, kept for their capacity
    std::vector<Ref<GameObject>> _destroyAlive;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<PendingLoad> _loadQueue;
    std::vector<SystemEntry> _systems;
    std::vector<SceneEntry> _sceneTable;
    RoutineScheduler* _routines = nullptr;
    TweenManager* _tweens = nullptr;
    uint64_t _creationCounter = 0;
    int _buildDepth = 0;
    uint32_t _triggerHearersVersion = 0;  ///< an object began to hear triggers
    int _passDepth = 0;
    bool _listsDirty = false;
    int _activeSceneIndex = -1;
    double _time = 0;
    double _fixedAccumulator = 0;
    float _fixedDeltaTime = 0.02f;
    int _frameCount = 0;
    int _targetFrameRate = 60;
};

}  // namespace sf
