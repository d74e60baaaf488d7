"""The collision layers, read from the one C++ header that defines them, so scenes and game agree."""
import os
import re

from . import ROOT

HEADER = os.path.join(ROOT, "src", "kits", "fps", "shot.h")


def read_layers(path=HEADER):
    """The `inline constexpr int kName = N;` lines inside `namespace layers { ... }`, as {kName: N}."""
    with open(path) as f:
        source = f.read()
    block = re.search(r"namespace layers \{(.*?)\}\s*//\s*namespace layers", source, re.S)
    if not block:
        raise SystemExit("scenegen: %s: no `namespace layers { ... }  // namespace layers` block" % path)
    table = {name: int(value) for name, value in
             re.findall(r"inline constexpr int (k\w+)\s*=\s*(\d+)\s*;", block.group(1))}
    if not table:
        raise SystemExit("scenegen: %s: the layers block defines no `inline constexpr int kName = N;`" % path)
    return table


_TABLE = read_layers()


def _layer(name):
    if name not in _TABLE:
        raise SystemExit("scenegen: %s: layers has no %s (it has %s)" % (HEADER, name, ", ".join(sorted(_TABLE))))
    return _TABLE[name]


PROPS_LAYER = _layer("kProps")
PLAYER_LAYER = _layer("kPlayer")
FIGHTER_LAYER = _layer("kFighters")            # fighters' bodies
FIGHTER_PARTS_LAYER = _layer("kFighterParts")  # their heads and other parts
