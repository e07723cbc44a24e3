#!/usr/bin/env python3
# Writes the whole-game benchmark's two big levels. bench/content/levels/02-stress.json: 300 attack
# slots (20 buildings of 15), 12 long loop routes side by side so the enemies walk for the whole
# run, one deploy zone inside each loop (a cannon there reaches both of its legs), and the
# machines, pay zones and bin north of the loops, out of the enemies' way.
# bench/content/levels/03-siege.json: the same base, machines and starts, but the 12 routes run
# straight to the base, so the crowd stands at its slots hitting buildings that do not fall; the
# deploy zones stand in front of the slots, where a cannon reaches the attackers.
import json
import os

LOOPS = 12
SOUTH, NORTH, WIDTH, SPACING = -15, 55, 8, 13
ROUNDS = 15  # loops walked before the route ends: 156 m each, over 12 minutes at 3 m/s
SHIFT = 90   # the carrying level's machines and character moved north by this much


def point(kind, x, z):
    return {"type": kind, "position": [x, z]}


def route(x0):
    pts = [point("StartPoint", x0, SOUTH)]
    for _ in range(ROUNDS):
        pts += [point("MiddlePoint", x0, NORTH), point("MiddlePoint", x0 + WIDTH, NORTH),
                point("MiddlePoint", x0 + WIDTH, SOUTH), point("MiddlePoint", x0, SOUTH)]
    pts.append(point("EndPoint", x0 + WIDTH / 2, SOUTH - 10))
    return {"waypoints": pts}


left = -(SPACING * (LOOPS - 1) + WIDTH) / 2
loops = [left + SPACING * i for i in range(LOOPS)]
buildings = []
for b in range(20):
    x = -76 + 8 * b
    slots = [{"position": [round(x - 2.8 + 0.4 * s, 2), -72.5]} for s in range(15)]
    buildings.append({"name": f"Block{b + 1}", "position": [x, -76], "size": [6, 4, 4], "hitPoints": 100000,
                      "slots": slots})

level = {
    "map": {"width": 180, "depth": 180, "floor": "#7fb069"},
    "obstacles": [
        {"position": [-30, 80], "size": [3, 1.5, 3], "rotation": 20, "color": "#8a8f98"},
        {"position": [30, 80], "size": [2.5, 1.2, 2.5], "rotation": -15, "color": "#8a8f98"},
    ],
    "base": {"buildings": buildings},
    "routes": [route(x0) for x0 in loops],
    "spawner": {"waves": ["bench-stress"]},
    "player": {"position": [0, -26 + SHIFT], "courier": "player"},
    "machines": [
        {"name": "BulletMachine", "kind": "bullets", "item": "pack", "position": [-5.5, -17.5 + SHIFT],
         "outputPoints": [[-2.7, -18.5 + SHIFT], [-2.7, -17.5 + SHIFT], [-2.7, -16.5 + SHIFT]]},
        {"name": "CannonMachine", "kind": "cannons", "item": "cannon1", "position": [5.5, -18.5 + SHIFT],
         "outputPoints": [[2.4, -19.1 + SHIFT], [2.4, -17.9 + SHIFT]], "interactOnlyWithPlayer": True},
    ],
    "payZones": [
        {"name": "BulletPayZone", "machine": "BulletMachine", "position": [-4, -21.9 + SHIFT]},
        {"name": "CannonPayZone", "machine": "CannonMachine", "position": [4, -22 + SHIFT]},
    ],
    # Behind the machines: the ways from their outputs to the pads run south, clear of its ring.
    "bin": {"position": [0, -10 + SHIFT]},
    "deployZones": [{"position": [x0 + WIDTH / 2, (SOUTH + NORTH) / 2]} for x0 in loops],
    "bulletPool": 24,
    "cameras": {"follow": {"offset": [0, 28, -19]}, "baseCamera": {"position": [-1, 244.8, -39], "lookAt": [0, 0, -39]}},
    "levelWinReward": 100,
}


def siege_route(x0):
    # Down the loop's west leg to just short of the slot row, so the last legs run along it.
    return {"waypoints": [point("StartPoint", x0, SOUTH), point("EndPoint", x0, -71)]}


siege = dict(level)
siege["routes"] = [siege_route(x0) for x0 in loops]
siege["spawner"] = {"waves": ["bench-siege"]}
# 5 m in front of the slots and 4 m beside the way in: a cannon's 6 m range reaches 8 m of the
# slot row and the last 10 m of the way.
siege["deployZones"] = [{"position": [x0 + WIDTH / 2, -67.5]} for x0 in loops]


def write(name, data):
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "levels", name)
    with open(out, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.normpath(out))


write("02-stress.json", level)
write("03-siege.json", siege)
