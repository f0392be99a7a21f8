#!/usr/bin/env python3
"""Writes the sample cabin layouts of the sample simulator folder,
desktop/sample-sim/Loadsheet/cfg/*.cfg.

Seat positions are pixels in the cabin group box (the cabin picture sits 10 px from its left
edge), row arms metres from the reference point 0.982 m ahead of the MAC's leading edge:
arm = (x - 410) * 0.065, so a full cabin balances near 25 % MAC. Seats stand on the cabin floor
of Cabin.png: the front galley covers picture columns 222 to 240 (box x 232 to 250), the rear
galley 682 to 697 (box x 692 to 707), so rows run from box x 160 to 231 and 252 to 691.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "sample-sim", "Loadsheet", "cfg")

BUSINESS_YS = [32, 52, 80, 100]
ECONOMY_YS = [30, 45, 60, 77, 92, 107]
ECONOMY4_YS = [30, 45, 92, 107]

HOLDS_AND_TANKS = """[cargo]
max_cargo=7
cargo_length.0=-12.0
cargo_weight.0=1000
cargo_length.1=-10.0
cargo_weight.1=1000
cargo_length.2=-8.0
cargo_weight.2=900
cargo_length.3=-6.0
cargo_weight.3=900
cargo_length.4=5.0
cargo_weight.4=1200
cargo_length.5=7.0
cargo_weight.5=1200
cargo_length.6=9.0
cargo_weight.6=1000

[fuel]
; tank 1, tank 2 left, tank 3 left, tank 4, tank 2 right, tank 3 right
max_fuel=6
fuel_length.0=0.6
fuel_weight.0=3300
fuel_length.1=1.2
fuel_weight.1=9500
fuel_length.2=2.4
fuel_weight.2=5425
fuel_length.3=-0.5
fuel_weight.3=6600
fuel_length.4=1.2
fuel_weight.4=9500
fuel_length.5=2.4
fuel_weight.5=5425

[eqipment]
; name, arm, mass, checked, enabled, type (10 pilots, 20 service crew, 30 food), people
max_equip=5
equip.0=#201,-17.5,240,1,0,10,3
equip.1=#202,-16.5,80,1,1,10,1
equip.2=#203,0.0,300,1,1,20,5
equip.3=#204,-14.0,250,1,1,30,0
equip.4=#205,15.0,120,0,1,40,0
"""


def arm(x):
    return "%.2f" % ((x - 410) * 0.065)


def write(name, title, rows, seats):
    lines = ["[main]", "title=" + title, "path_img_file=\\img\\Cabin.png",
             "number_seat=%d" % seats, "", "[point]",
             "; seats, business (0/1), x, then one y per seat", "max_point=%d" % len(rows)]
    for n, (business, x, ys) in enumerate(rows):
        lines.append("point.%d=%s" % (n, ",".join(str(v) for v in [len(ys), business, x] + ys)))
        lines.append("row.%d=%s" % (n, arm(x)))
    text = "\r\n".join(lines) + "\r\n\r\n" + HOLDS_AND_TANKS.replace("\n", "\r\n")
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(text.encode("ascii"))


two_class = [(1, 160 + 24 * i, BUSINESS_YS) for i in range(3)]
two_class += [(0, 252 + 17 * i, ECONOMY_YS) for i in range(24)]
two_class += [(0, 660 + 17 * i, ECONOMY4_YS) for i in range(2)]
write("Vk730M_164.cfg", "#200", two_class, 164)

# Four rows ahead of the front galley, 26 behind it.
economy = [(0, 160 + 17 * i, ECONOMY_YS) for i in range(4)]
economy += [(0, 252 + 17 * i, ECONOMY_YS) for i in range(26)]
write("Vk730M_180.cfg", "#206", economy, 180)
