#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"

namespace sf {

Scene::Scene() {
    _active = this;
    // Routines and tweens are part of every frame; other systems join when first used.
    _routines = &AddSystem<RoutineScheduler>(*this);
    _tweens = &AddSystem<TweenManager>(*this);
    Time::_time = 0;
    Time::_frameCount = 0;
    Time::_fixedDeltaTime = _fixedDeltaTime;
}

Scene::~Scene() {
    // Destroy roots so OnDisable / OnDestroy run while every system still exists.
    std::vector<Ref<GameObject>> roots;
    for (auto& o : _objects)
        if (!o->_transform._parent) roots.emplace_back(o.get());
    for (auto& r : roots)
        if (GameObject* g = r.Get()) DestroyNow(g);
    _objects.clear();
    _systems.clear();
    if (_active == this) _active = nullptr;
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* g = owned.get();
    g->_slot = static_cast<int>(_objects.size());
    g->_creation = ++_creationCounter;
    g->_sceneIndex = _activeSceneIndex < 0 ? 0 : _activeSceneIndex;
    _objects.push_back(std::move(owned));
    if (parent) g->_transform.SetParent(&parent->_transform, false);
    return g;
}

void Scene::Build(const std::function<void()>& build) {
    BeginBuild();
    build();
    EndBuild();
}

GameObject* Scene::Instantiate(const Template& t, GameObject* parent) {
    // An empty template is a missing reference; its empty copy would leave the caller's
    // GetComponent on it to return null.
    SF_ASSERT(t.build, "instantiating an empty template");
    GameObject* root = nullptr;
    BeginBuild();
    root = CreateObject(t.name, parent);
    if (t.build) t.build(*root);
    EndBuild();
    return root;
}

GameObject* Scene::Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
    SF_ASSERT(t.build, "instantiating an empty template");
    GameObject* root = nullptr;
    BeginBuild();
    root = CreateObject(t.name, parent);
    if (t.build) t.build(*root);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    EndBuild();
    return root;
}

void Scene::EndBuild() {
    if (--_buildDepth > 0) return;
    // Wake in creation order; a component woken here may build more objects.
    for (size_t i = 0; i < _pendingWake.size(); ++i) {
        Component* c = _pendingWake[i];
        if (!c->_destroyed && !c->_awake && c->_gameObject->activeInHierarchy()) WakeComponent(c);
    }
    _pendingWake.clear();
}

void Scene::WakeComponent(Component* c) {
    c->_awake = true;
    c->Awake();
    if (c->_enabledSelf && !c->_destroyed && c->_gameObject->activeInHierarchy() && !c->_live) EnableComponent(c);
}

void Scene::EnableComponent(Component* c) {
    c->_live = true;
    AddToPasses(c);
    if (!c->_started && !c->_pendingStart) {
        c->_pendingStart = true;
        _pendingStart.push_back(c);
    }
    c->OnEnable();
}

void Scene::DisableComponent(Component* c) {
    c->_live = false;
    RemoveFromPasses(c);
    c->OnDisable();
}

void Scene::AddToPasses(Component* c) {
    for (int p = 0; p < 3; ++p)
        if (c->_passes & (1 << p)) {
            c->_passIndex[p] = static_cast<int>(_passLists[p].size());
            _passLists[p].push_back(c);
        }
}

void Scene::RemoveFromPasses(Component* c) {
    for (int p = 0; p < 3; ++p)
        if (c->_passIndex[p] >= 0) {
            _passLists[p][static_cast<size_t>(c->_passIndex[p])] = nullptr;
            c->_passIndex[p] = -1;
            _listsDirty = true;
        }
}

void Scene::RunPass(int pass) {
    auto& list = _passLists[pass];
    const size_t n = list.size();  // components enabled during the pass wait for the next one
    ++_passDepth;
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        switch (pass) {
            case 0: c->Update(); break;
            case 1: c->LateUpdate(); break;
            default: c->FixedUpdate(); break;
        }
    }
    --_passDepth;
}

void Scene::NotifyDeactivated(GameObject& obj) {
    ForEachSystem([&](ISceneSystem& s) { s.OnObjectDeactivated(obj); });
}

void Scene::FixedStep() {
    Time::_deltaTime = _fixedDeltaTime;
    // The frame's time, not the step's own (which lags it by up to two frames): a wait or a
    // delayed call started in a physics step counts from the frame it was started in, as one
    // started in Update does.
    Time::_time = _time;
    RunPass(2);
    ForEachSystem([&](ISceneSystem& s) { s.OnPhysicsStep(_fixedDeltaTime); });
    ForEachSystem([&](ISceneSystem& s) { s.OnAfterFixedStep(); });
}

void Scene::RunStarts() {
    const size_t n = _pendingStart.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = _pendingStart[i];
        if (!c || c->_destroyed) continue;
        if (!c->_live) {
            c->_pendingStart = false;  // re-queued when it is enabled again
            _pendingStart[i] = nullptr;
            continue;
        }
        c->_pendingStart = false;
        c->_started = true;
        _pendingStart[i] = nullptr;
        c->Start();
    }
    _pendingStart.erase(std::remove(_pendingStart.begin(), _pendingStart.end(), nullptr), _pendingStart.end());
}

void Scene::Frame(float dt) {
    _active = this;
    ++_frameCount;
    Time::_frameCount = _frameCount;
    Time::_fixedDeltaTime = _fixedDeltaTime;
    Time::_realTime += dt;

    // 1. input
    Time::_deltaTime = dt;
    Time::_time = _time;
    ForEachSystem([&](ISceneSystem& s) { s.OnInput(dt); });

    // 2. fixed steps (the frame's time is already this frame's)
    _time += dt;
    _fixedAccumulator += dt;
    int steps = 0;
    while (_fixedAccumulator + 1e-9 >= _fixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        _fixedAccumulator -= _fixedDeltaTime;
        FixedStep();
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame && _fixedAccumulator > _fixedDeltaTime) _fixedAccumulator = 0;

    Time::_deltaTime = dt;
    Time::_time = _time;

    // 3. start, update
    RunStarts();
    RunPass(0);
    // 4. routines; 5. tweens; 6. navigation
    ForEachSystem([&](ISceneSystem& s) { s.OnAfterUpdate(dt); });
    ForEachSystem([&](ISceneSystem& s) { s.OnAnimate(dt); });
    ForEachSystem([&](ISceneSystem& s) { s.OnNavigate(dt); });
    // 7. late update
    RunPass(1);
    ForEachSystem([&](ISceneSystem& s) { s.OnAfterLateUpdate(); });
    // 8. cameras and drawing
    ForEachSystem([&](ISceneSystem& s) { s.OnRender(); });
    // 9. end of frame, destroys, scene loads
    ForEachSystem([&](ISceneSystem& s) { s.OnEndOfFrame(); });
    ProcessDestroys();
    ProcessLoads();
    CompactLists();
}

void Scene::Destroy(GameObject* obj, float delay) {
    if (!obj) return;
    // Freeing goes by the slot in this scene's object list.
    SF_ASSERT(&obj->_scene == this, "destroying an object of another scene");
    if (delay <= 0) {
        if (obj->_destroyQueued) return;
        obj->_destroyQueued = true;
    }
    _destroyQueue.push_back({Ref<GameObject>(obj), _time + std::max(0.0f, delay)});
}

void Scene::ProcessDestroys() {
    if (_destroyQueue.empty()) return;
    // Destroys requested while destroying (from OnDestroy) are handled in this same pass.
    for (size_t i = 0; i < _destroyQueue.size(); ++i) {
        if (_destroyQueue[i].time > _time + 1e-9) continue;
        GameObject* g = _destroyQueue[i].obj.Get();
        _destroyQueue[i].obj.Reset();
        if (g) DestroyNow(g);
    }
    _destroyQueue.erase(std::remove_if(_destroyQueue.begin(), _destroyQueue.end(),
                                       [](const PendingDestroy& d) { return !d.obj.IsValid(); }),
                        _destroyQueue.end());
}

void Scene::DestroyNow(GameObject* obj) {
    // The whole tree first hears OnDisable (parents first), then OnDestroy (children first),
    // and only then is any of it freed, so no callback meets a neighbour already gone.
    // The lists are kept between calls so that destroying in play does not allocate; a call
    // from inside a callback finds them taken and makes its own.
    std::vector<Transform*> pending = std::move(_destroyPending);
    std::vector<Ref<GameObject>> alive = std::move(_destroyAlive);
    pending.clear();
    alive.clear();
    pending.push_back(&obj->_transform);
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        alive.emplace_back(&t->_owner);
        for (auto it = t->_children.rbegin(); it != t->_children.rend(); ++it) pending.push_back(*it);
    }
    for (auto& ref : alive) {
        GameObject* g = ref.Get();
        if (!g || !g->activeInHierarchy()) continue;
        for (size_t i = 0; i < g->_components.size(); ++i)
            if (g->_components[i]->_live) DisableComponent(g->_components[i].get());
        NotifyDeactivated(*g);
    }
    for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
        GameObject* g = it->Get();
        if (!g) continue;
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_destroyed) continue;
            c->_destroyed = true;
            if (c->_awake) c->OnDestroy();
            ForEachSystem([&](ISceneSystem& s) { s.OnComponentDestroyed(*c); });
            RemoveFromPasses(c);
        }
    }
    // The waiting lists are swept once for the whole tree, not once per component: a level
    // with thousands of pooled objects must be left in time linear in its size.
    auto sweep = [](std::vector<Component*>& list) {
        for (Component*& c : list)
            if (c && c->_destroyed) c = nullptr;
    };
    if (!_pendingStart.empty()) sweep(_pendingStart);
    if (!_pendingWake.empty()) sweep(_pendingWake);
    for (auto it = alive.rbegin(); it != alive.rend(); ++it)
        if (GameObject* g = it->Get()) Free(g);
    alive.clear();
    _destroyPending = std::move(pending);
    _destroyAlive = std::move(alive);
}

void Scene::Free(GameObject* obj) {
    // Children are freed before their parent, so this object has none left.
    while (!obj->_transform._children.empty()) Free(&obj->_transform._children.back()->_owner);
    for (auto& c : obj->_components) {
        if (c->_allIndex >= 0) _allComponents[static_cast<size_t>(c->_allIndex)] = nullptr;
        c->_allIndex = -1;
        // DestroyNow swept the waiting lists of the components it destroyed; one added during
        // its callbacks (not marked destroyed) is looked for here.
        if (!c->_destroyed) {
            std::replace(_pendingStart.begin(), _pendingStart.end(), c.get(), static_cast<Component*>(nullptr));
            std::replace(_pendingWake.begin(), _pendingWake.end(), c.get(), static_cast<Component*>(nullptr));
        }
    }
    _listsDirty = true;
    if (Transform* p = obj->_transform._parent) {
        // Looked for from the back: a tree is freed last child first, so this is found at once.
        auto& s = p->_children;
        s.erase(std::next(std::find(s.rbegin(), s.rend(), &obj->_transform)).base());
        obj->_transform._parent = nullptr;
    }
    // Swap-remove from the object list.
    size_t slot = static_cast<size_t>(obj->_slot);
    std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
    if (slot + 1 != _objects.size()) {
        _objects[slot] = std::move(_objects.back());
        _objects[slot]->_slot = static_cast<int>(slot);
    }
    _objects.pop_back();
    owned.reset();
}

void Scene::CompactLists() {
    if (!_listsDirty || _passDepth > 0) return;
    for (int p = 0; p < 3; ++p) {
        auto& list = _passLists[p];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r)
            if (list[r]) {
                list[w] = list[r];
                list[w]->_passIndex[p] = static_cast<int>(w);
                ++w;
            }
        list.resize(w);
    }
    size_t w = 0;
    for (size_t r = 0; r < _allComponents.size(); ++r)
        if (Component* c = _allComponents[r]) {
            c->_allIndex = static_cast<int>(w);
            _allComponents[w++] = c;
        }
    _allComponents.resize(w);
    _listsDirty = false;
}

GameObject* Scene::Find(std::string_view name) const {
    // The object list is not in creation order (swap-removal), so take the oldest match.
    GameObject* best = nullptr;
    for (auto& o : _objects)
        if (o->_name == name && o->activeInHierarchy() && !o->_destroyQueued)
            if (!best || o->_creation < best->_creation) best = o.get();
    return best;
}

void Scene::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Only roots survive a load; a child is kept with its root, as the engine's users expect.
    Transform* t = &obj->_transform;
    while (t->_parent) t = t->_parent;
    t->_owner._dontDestroyOnLoad = true;
}

void Scene::RegisterScene(int buildIndex, std::string name, std::function<void(Scene&)> build) {
    if (buildIndex < 0) return;
    if (static_cast<size_t>(buildIndex) >= _sceneTable.size()) _sceneTable.resize(static_cast<size_t>(buildIndex) + 1);
    _sceneTable[static_cast<size_t>(buildIndex)] = {std::move(name), std::move(build)};
}

const std::string& Scene::activeSceneName() const {
    static const std::string kNone;
    if (_activeSceneIndex < 0 || static_cast<size_t>(_activeSceneIndex) >= _sceneTable.size()) return kNone;
    return _sceneTable[static_cast<size_t>(_activeSceneIndex)].name;
}

void Scene::LoadScene(int buildIndex, LoadSceneMode mode) { _loadQueue.push_back({buildIndex, mode, nullptr}); }

std::shared_ptr<AsyncOperation> Scene::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->progress = 0.9f;  // everything is in memory; it completes at the frame's safe point
    _loadQueue.push_back({buildIndex, mode, op});
    return op;
}

void Scene::LoadSceneImmediate(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= _sceneTable.size() ||
        !_sceneTable[static_cast<size_t>(buildIndex)].build) {
        Log::ErrorF("Scene with build index ", buildIndex, " is not registered");
        return;
    }
    if (mode == LoadSceneMode::Single) {
        std::vector<Ref<GameObject>> doomed;
        for (auto& o : _objects)
            if (!o->_transform._parent && !o->_dontDestroyOnLoad) doomed.emplace_back(o.get());
        for (auto& r : doomed)
            if (GameObject* g = r.Get()) DestroyNow(g);
    }
    int previous = _activeSceneIndex;
    _activeSceneIndex = buildIndex;  // objects created by the builder belong to this scene
    Build([&] { _sceneTable[static_cast<size_t>(buildIndex)].build(*this); });
    if (mode == LoadSceneMode::Additive && previous >= 0) _activeSceneIndex = previous;
    OnSceneLoaded.Raise(buildIndex);
}

void Scene::ProcessLoads() {
    if (_loadQueue.empty()) return;
    auto loads = std::move(_loadQueue);
    _loadQueue.clear();
    for (auto& l : loads) {
        LoadSceneImmediate(l.buildIndex, l.mode);
        if (l.op) {
            l.op->progress = 1.0f;
            l.op->isDone = true;
            l.op->OnCompleted.Raise();
        }
    }
}

}  // namespace sf
