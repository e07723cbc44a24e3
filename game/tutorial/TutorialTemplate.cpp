/*
 * Assembles the tutorial from the level data and the parts passed in links, then hands the pieces
 * to one Tutorial component through its setters. Helpers make the shot cameras, bare points and
 * glowing meshes, and find the pay zones by following names through the level data. Build first
 * sorts the deploy zones, then makes the pointer, cameras and optional hint, and adds the Tutorial
 * last, when what it refers to exists. The meshes and their material are made on first use and
 * shared from then on, so changing one alters what already uses it.
 */
#include "game/tutorial/TutorialTemplate.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "game/cannons/CannonDeployZone.h"
#include "game/enemies/EnemiesIncomingBubble.h"
#include "game/enemies/RouteTemplates.h"
#include "game/machines/MoneyReceiver.h"
#include "game/tutorial/PointArrow.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialHint.h"
#include "game/ui/UiTemplateKit.h"

namespace sf {
namespace {

constexpr Color kArrow = Color::Hex(0xffd400);
constexpr Color kArrowShade = Color::Hex(0xff9f1c);
constexpr Color kPlace = Color::Hex(0xffe14d);
constexpr Color kInstall = Color::Hex(0xfff6d5);
/// Added light, so the pointer stays bright in the shade of a building.
constexpr Color kGlow = Color::Hex(0x4d3f00);

// The shot's position and lookAt are both in the root's space. The position goes in as it is,
// while lookAt is first turned into a world point for LookAt. The position must be set before that
// call, because the direction is measured from it. The idle priority keeps a new camera from
// taking the view.
VirtualCamera* BuildShot(GameObject& root, const char* name, const LevelData::Tutorial::Shot& shot) {
    GameObject* obj = root.scene().CreateObject(name, &root);
    obj->transform().SetLocalPosition(shot.position);
    obj->transform().LookAt(root.transform().TransformPoint(shot.lookAt));
    auto* camera = obj->AddComponent<VirtualCamera>();
    camera->SetPriority(Tutorial::kIdlePriority);
    return camera;
}

Transform* BuildPoint(GameObject& root, const char* name, Vec3 position) {
    GameObject* obj = root.scene().CreateObject(name, &root);
    obj->transform().SetLocalPosition(position);
    return &obj->transform();
}

void AddMesh(GameObject& obj, std::shared_ptr<Mesh> mesh) {
    auto* renderer = obj.AddComponent<MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    // One material serves the arrow, the ground ring and the install brackets, so a change of the
    // glow shows on all three. Their different colours come from the meshes.
    static const std::shared_ptr<Material> glowing = [] {
        auto m = Material::Create();
        m->SetEmissionColor(kGlow);
        return m;
    }();
    renderer->SetSharedMaterial(glowing);
}

/// The pay zone in front of the first machine of that kind.
MoneyReceiver* PayZoneOf(const LevelData& level, const std::vector<MoneyReceiver*>& zones, std::string_view kind) {
    // Follows two links by name: the zone's object name picks its pay zone entry, and that entry's
    // machine name picks the machine whose kind is compared. With several matches the first in the
    // order of zones wins, not the first machine in the level data. Renaming a zone's object
    // breaks the link and gives nullptr.
    for (MoneyReceiver* zone : zones)
        for (const LevelData::PayZone& data : level.payZones)
            if (data.name == zone->gameObject().name())
                for (const LevelData::Machine& machine : level.machines)
                    if (machine.name == data.machine && machine.kind == kind) return zone;
    return nullptr;
}

}  // namespace

std::shared_ptr<Mesh> TutorialTemplate::ArrowMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        // With a length of 2.2 the head is 1.1 and the shaft 1.2; the extra 0.1 is sunk into the
        // head so no gap shows. The head is turned over to point down and raised by 0.55, half its
        // height, which puts the tip at the origin.
        const float head = kArrowLength * 0.5f, shaft = kArrowLength - head + 0.1f;
        // A four-sided head turned so that a face looks at the level camera: a sharp triangle.
        b.Append(*Meshes::Cone(0.8f, head, kArrow, 4),
                 Mat4::TRS({0, head * 0.5f, 0}, Quat::Euler(180, 45, 0), Vec3::One()));
        // The shaft starts at 1.1 - 0.1 = 1.0 and its centre is at 1.6, so it ends at 2.2, the
        // full arrow length.
        b.Append(*Meshes::Box({0.5f, shaft, 0.5f}, kArrowShade), Mat4::Translation({0, head - 0.1f + shaft * 0.5f, 0}));
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> TutorialTemplate::PlaceMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        b.Append(*Meshes::Torus(kPlaceRadius, 0.13f, kPlace, 40, 6), Mat4::Translation({0, 0.08f, 0}));
        // The inner ring has a radius of 2.0 - 0.45 = 1.55 and shares the outer ring's centre and
        // height, just above the floor.
        b.Append(*Meshes::Torus(kPlaceRadius - 0.45f, 0.05f, kPlace, 40, 4), Mat4::Translation({0, 0.08f, 0}));
        return b.Build();
    }();
    return mesh;
}

std::shared_ptr<Mesh> TutorialTemplate::InstallPlaceMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        MeshBuilder b;
        // The corner lies at 2.25 on both axes, outside the ring of radius 2.0. Each arm runs
        // inward from it, from 2.25 to 1.55, and four quarter turns repeat the pair round the
        // place.
        const float reach = kPlaceRadius + 0.25f, arm = 0.7f, width = 0.16f;
        for (int corner = 0; corner < 4; ++corner) {
            const Mat4 turn = Mat4::TRS({}, Quat::Euler(0, 90.0f * static_cast<float>(corner), 0), Vec3::One());
            b.Append(*Meshes::Box({arm, 0.04f, width}, kInstall),
                     turn * Mat4::Translation({reach - arm * 0.5f, 0.05f, reach}));
            b.Append(*Meshes::Box({width, 0.04f, arm}, kInstall),
                     turn * Mat4::Translation({reach, 0.05f, reach - arm * 0.5f}));
        }
        return b.Build();
    }();
    return mesh;
}

Tutorial* TutorialTemplate::Build(GameObject& levelRoot, const LevelData& level, const TutorialLinks& links) {
    const LevelData::Tutorial& data = level.tutorial;
    // Returns before creating anything, so a level without a tutorial keeps its deploy zones where
    // they are.
    if (!data.exists) return nullptr;
    Scene& scene = levelRoot.scene();
    GameObject* root = scene.CreateObject("Tutorial", &levelRoot);

    // The install place stands on the pad kept open; the others are switched as one.
    const auto install = static_cast<std::size_t>(data.installZone);
    GameObject* zones = scene.CreateObject("CannonDeployZones", &levelRoot);
    Transform* place = nullptr;
    // An index outside the list matches no zone: all of them then move under the common object and
    // place stays null.
    for (std::size_t i = 0; i < links.deployZones.size(); ++i) {
        Transform& zone = links.deployZones[i]->transform();
        if (i != install) {
            zone.SetParent(&zones->transform());
            continue;
        }
        // The zone's local position is reused under the Tutorial object, so the brackets sit on
        // the pad only while that object and the zone's parent share the same frame. The zone
        // itself is not moved, which keeps it out of the group that is switched off.
        place = BuildPoint(*root, "CannonInstallPlace", zone.localPosition());
        AddMesh(place->gameObject(), InstallPlaceMesh());
    }
    // The error is only logged; the build goes on and passes the null place to the script.
    if (!place)
        Log::ErrorF(level.file, ": the tutorial's install zone ", install, " is not a deploy zone of the level");

    GameObject* pointer = scene.CreateObject("PointArrow", root);
    GameObject* arrow = scene.CreateObject("Arrow", pointer);
    AddMesh(*arrow, ArrowMesh());
    GameObject* marker = scene.CreateObject("Place", pointer);
    AddMesh(*marker, PlaceMesh());
    auto* pointArrow = pointer->AddComponent<PointArrow>();
    pointArrow->SetArrow(&arrow->transform());
    pointArrow->SetPlace(&marker->transform());

    Tutorial::Cameras cameras;
    cameras.money = BuildShot(*root, "MoneyCamera", data.money);
    cameras.cannonMachine = BuildShot(*root, "CannonMachineCamera", data.cannonMachine);
    cameras.cannonPosition = BuildShot(*root, "CannonPositionCamera", data.cannonPosition);
    cameras.bulletsMachine = BuildShot(*root, "BulletsMachineCamera", data.bulletsMachine);
    cameras.upgrade = BuildShot(*root, "UpgradeCamera", data.upgrade);
    cameras.enemy = BuildShot(*root, "EnemyCamera", data.enemy);
    cameras.moneyFromEnemies = BuildShot(*root, "MoneyFromEnemiesCamera", data.moneyFromEnemies);

    TutorialHint* hint = nullptr;
    if (links.canvas) {
        GameObject* hintObj = scene.CreateObject("TutorialHint", links.canvas);
        UiTemplateKit::Stretch(*hintObj);
        GameObject* banner = scene.CreateObject("Banner", hintObj);
        // The anchor is the middle of the top edge, so the negative y moves the banner down: its
        // centre is 415 units below the top and 190 right of the middle.
        UiTemplateKit::PlaceCentred(*banner, {0.5f, 1}, {kHintCentreX, -kHintTop}, {kHintWidth, 100});
        Image* back = UiTemplateKit::AddImage(*banner, ImageShape::RoundedRect, Color(0.08f, 0.1f, 0.16f, 0.78f));
        // Half the banner's height of 100, which makes its ends half circles; the stripe's 7 is
        // likewise half its width of 14.
        back->cornerRadius = 50;
        GameObject* stripe = scene.CreateObject("Stripe", banner);
        UiTemplateKit::Place(*stripe, {0, 0.5f}, {22, 0}, {14, 64});
        UiTemplateKit::AddImage(*stripe, ImageShape::RoundedRect, kArrow)->cornerRadius = 7;
        Text* label = UiTemplateKit::ChildText(*banner, "Line", "", 46, Color::White());
        RectTransform::Of(label->gameObject()).SetOffsets({44, 0}, {-20, 0});  // clear of the stripe
        GameObject* edge = scene.Instantiate(RouteTemplates::Marker("TutorialEdgeMarker", kArrowShade, "!"), hintObj);
        // The object is made active here, while SetEdgeMarker below hides the marker, so it stays
        // hidden until LateUpdate finds a target off screen.
        edge->SetActive(true);
        hint = hintObj->AddComponent<TutorialHint>();
        // A new hint has an empty line, so this call switches the banner off until Say gets some
        // words.
        hint->SetBanner(banner, label);
        hint->SetEdgeMarker(edge->GetComponent<EnemiesIncomingBubble>());
    }

    auto* tutorial = root->AddComponent<Tutorial>();
    tutorial->SetHint(hint);
    tutorial->SetPlayer(links.player);
    tutorial->SetMoneyPool(links.moneyPool);
    // One zone per kind is wired; a level with no matching zone passes nullptr.
    tutorial->SetCannonMoneyReceiver(PayZoneOf(level, links.payZones, "cannons"));
    tutorial->SetBulletsMoneyReceiver(PayZoneOf(level, links.payZones, "bullets"));
    tutorial->SetEnemySpawner(links.spawner);
    tutorial->SetUpgradesPanel(links.upgradesPanel);
    tutorial->SetBin(links.bin);
    tutorial->SetCannonDeployZone(zones);
    tutorial->SetCameras(cameras);
    tutorial->SetMoneySpawnPoint(BuildPoint(*root, "MoneySpawnPoint", data.moneySpawnPoint));
    tutorial->SetMoneyFromEnemiesSpawnPoint(
        BuildPoint(*root, "MoneyFromEnemiesSpawnPoint", data.moneyFromEnemiesSpawnPoint));
    tutorial->SetCannonInstallTransform(place);
    tutorial->SetArrow(pointArrow);
    return tutorial;
}

}  // namespace sf
