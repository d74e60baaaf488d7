"""The ten guns' numbers as the FPS kit fires them and their prices as the shop charges them, read
from the C++ tables, so the shop's stats panels and labels show what the game really does."""
import os
import re

from . import ROOT

SOURCE = os.path.join(ROOT, "src", "kits", "fps", "gun_table.cpp")
SHOP_HEADER = os.path.join(ROOT, "src", "game", "armoury", "gun_selection.h")
# The first columns of an entry, in the struct's order (src/kits/fps/gun_table.h).
COLUMNS = ("name", "fireRate", "damage", "range", "magazine")
SHOP_GUNS = 10  # gun numbers 0 to 9: entries 1 to 10 of the table (entry 0 is the knife)


def _number(text):
    return float(text.rstrip("f"))


def read_guns(path=SOURCE):
    """The shop's guns in gun-number order, each as {name, fireRate, damage, range, magazine}."""
    with open(path) as f:
        source = f.read()
    block = re.search(r"kGuns\{\{(.*?)\}\};", source, re.S)
    if not block:
        raise SystemExit("scenegen: %s: no `kGuns{{ ... }};` table" % path)
    entries = re.findall(r'\{"([^"]+)",\s*([^}]*)\}', block.group(1))
    guns = []
    for name, rest in entries:
        values = [v.strip() for v in rest.split(",")]
        if len(values) < len(COLUMNS) - 1:
            raise SystemExit("scenegen: %s: entry %s has too few columns" % (path, name))
        row = {"name": name}
        for column, value in zip(COLUMNS[1:], values):
            row[column] = _number(value)
        guns.append(row)
    if len(guns) < SHOP_GUNS + 1:
        raise SystemExit("scenegen: %s: kGuns holds %d entries, the shop needs %d guns after the knife" %
                         (path, len(guns), SHOP_GUNS))
    return guns[1:SHOP_GUNS + 1]


def read_prices(path=SHOP_HEADER):
    """The shop's price per gun number, as it charges them (`kPrices{...}` of the shop)."""
    with open(path) as f:
        found = re.search(r"kPrices\{([\d,\s]+)\}", f.read())
    if not found:
        raise SystemExit("scenegen: %s: no `kPrices{...}` table" % path)
    prices = [int(v) for v in found.group(1).split(",")]
    if len(prices) != SHOP_GUNS:
        raise SystemExit("scenegen: %s: kPrices holds %d prices, one per gun (%d) expected" %
                         (path, len(prices), SHOP_GUNS))
    return prices


SHOP = read_guns()
PRICES = read_prices()
