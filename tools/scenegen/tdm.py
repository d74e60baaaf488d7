"""Team deathmatch in a play scene: both teams of bots with their respawn points, cover and route,
the match's HUD, the death view, the kill feed, the scoreboard and the final panel.

Everything here is switched on by the level play's show list in mode 2 (and the classic pieces it
replaces are in its hide list); in the other modes it stays inactive."""
from .arena import materials
from .blocks import PANEL, button, call, comp, dialog, obj, stretch, template, text
from .fighters import FIGHTERS, fps_fighter

# Blue and orange stay apart in every common form of colour blindness; friends also carry a marker.
FRIEND_BLUE = [0.2, 0.5, 1.0, 1]
FOE_ORANGE = [1.0, 0.55, 0.1, 1]
FRIENDS, FOES = 4, 5  # the player makes the fifth of the friendly team
BOT_KIND = "robot_trooper"
BOT_DAMAGE = 5  # the bots' own shot damage: campaign tuning of the trooper leaves team matches alone
EYE = 1.6
HUD = "/Canvas/HUD/TeamMatch/"


def _long_axis(env):
    x0, z0, x1, z1 = env["compound"]
    return "x" if x1 - x0 >= z1 - z0 else "z"


def _point(env, along, across):
    """A point given along the compound's long axis (0 one end, 1 the other) and across it (-1..1)."""
    x0, z0, x1, z1 = env["compound"]
    if _long_axis(env) == "x":
        return x0 + (x1 - x0) * along, (z0 + z1) / 2 + (z1 - z0) / 2 * across
    return (x0 + x1) / 2 + (x1 - x0) / 2 * across, z0 + (z1 - z0) * along


def _facing(env, friend):
    """Yaw toward the other base."""
    if _long_axis(env) == "x":
        return 90 if friend else -90
    return 0 if friend else 180


BASE_ALONG = 0.07    # respawn points near each end
# A wall between each base and the field, far enough out that a player who spawns sees open
# ground and the wall's ends rather than a wall filling the screen.
COVER_ALONG = 0.3
COVER_SPAN = 0.65    # of the field's width: every line between the bases' points still meets it
ACROSS = [-0.6, -0.3, 0.0, 0.3, 0.6]


def respawn_points(env, friend):
    along = BASE_ALONG if friend else 1 - BASE_ALONG
    return [_point(env, along, a) for a in ACROSS]


def cover_walls(env):
    """Per base: one wall across the field in front of it, open at both ends, 3 m high."""
    walls = []
    x0, z0, x1, z1 = env["compound"]
    width = (z1 - z0) if _long_axis(env) == "x" else (x1 - x0)
    for friend in (True, False):
        along = COVER_ALONG if friend else 1 - COVER_ALONG
        cx, cz = _point(env, along, 0)
        span = width * COVER_SPAN
        sx, sz = (1.0, span) if _long_axis(env) == "x" else (span, 1.0)
        walls.append((cx, cz, sx, 3.0, sz))
    return walls


def _segment_hits_box(a, b, box):
    """Does the ground segment a-b pass through the box (x, z, sx, sy, sz)? Slab test in 2D."""
    cx, cz, sx, _, sz = box
    lo, hi = (cx - sx / 2, cz - sz / 2), (cx + sx / 2, cz + sz / 2)
    t0, t1 = 0.0, 1.0
    for i in range(2):
        d = b[i] - a[i]
        if abs(d) < 1e-9:
            if a[i] < lo[i] or a[i] > hi[i]:
                return False
            continue
        ta, tb = (lo[i] - a[i]) / d, (hi[i] - a[i]) / d
        t0, t1 = max(t0, min(ta, tb)), min(t1, max(ta, tb))
        if t0 > t1:
            return False
    return True


def check_cover(env):
    """Nobody respawns in sight of the other team's respawn points (the walls are above eye height)."""
    walls = cover_walls(env)
    assert all(w[3] > EYE for w in walls)
    friends = respawn_points(env, True) + [_point(env, BASE_ALONG, 0)]
    for f in friends:
        for e in respawn_points(env, False):
            assert any(_segment_hits_box(f, e, w) for w in walls), \
                "%s: respawn points %s and %s see each other" % (env["scene"], f, e)


def points(env):
    """The start point of the player and the two teams' respawn points."""
    px, pz = _point(env, BASE_ALONG, 0)
    return obj("TDM", children=[
        obj("PlayerTransformTDM", position=(px, 0, pz), rotation=(0, _facing(env, True), 0)),
        obj("EnemyPositions", children=[
            obj("Enemy %d" % i, position=(x, 0, z), rotation=(0, _facing(env, False), 0))
            for i, (x, z) in enumerate(respawn_points(env, False))]),
        obj("FriendPositions", children=[
            obj("Friend %d" % i, position=(x, 0, z), rotation=(0, _facing(env, True), 0))
            for i, (x, z) in enumerate(respawn_points(env, True))]),
    ])


def arena(env):
    check_cover(env)
    wall = materials(env)["wall"]
    walls = [obj("Cover %d" % i, [comp("MeshRenderer", shape="box", color=env["accent"], material=wall),
                                  comp("BoxCollider")],
                 position=(x, sy / 2, z), scale=(sx, sy, sz)) for i, (x, z, sx, sy, sz) in enumerate(cover_walls(env))]
    # The bases' floor marks, in the teams' colours.
    marks = []
    for friend, colour in ((True, FRIEND_BLUE), (False, FOE_ORANGE)):
        x, z = _point(env, BASE_ALONG, 0) if friend else _point(env, 1 - BASE_ALONG, 0)
        marks.append(obj("Base " + ("Friends" if friend else "Foes"),
                         [comp("MeshRenderer", shape="cylinder", color=colour[:3] + [0.6])],
                         position=(x, 0, z), scale=(5, 0.02, 5)))
    return obj("TDMArena", [spawner()], walls + marks, active=False)


def waypoints(env):
    """The bots' shared route: round the middle of the field, out to both flanks."""
    route = [(0.35, -0.55), (0.5, -0.7), (0.65, -0.55), (0.65, 0.55), (0.5, 0.7), (0.35, 0.55)]
    children = []
    for i, (along, across) in enumerate(route):
        x, z = _point(env, along, across)
        children.append(obj("Point %d" % i, position=(x, 0, z)))
    return obj("TDMWaypoints", [comp("WaypointGroup", loop=True)], children)


def bot(friend):
    """A bot of one team; the spawner gives it its respawn point and its number."""
    name = "friend_bot" if friend else "foe_bot"
    f = dict(FIGHTERS[BOT_KIND], color=FRIEND_BLUE if friend else FOE_ORANGE, damage=BOT_DAMAGE)
    marker = [obj("FriendMarker", [comp("MeshRenderer", shape="box", color=FRIEND_BLUE, emission=FRIEND_BLUE)],
                  position=(0, 2.75, 0), rotation=(45, 0, 45), scale=(0.3, 0.3, 0.3))] if friend else []
    # Friends carry no body-part tag: the crosshair stays grey over them and auto-fire holds.
    o = fps_fighter(name, f, on_death=[], tag="Friend" if friend else "Flesh", ai={"huntFoes": True},
                    extra_parts=[comp("MultiplayerCustom", IsFriend=friend,
                                      ReageDoll=template("bot_body_friend" if friend else "bot_body_foe"))] +
                    # Friends' names over their heads; foes are told by their colour (a name through
                    # a wall would give them away).
                    ([comp("NameTag", color=[0.55, 0.78, 1, 1], height=3.25, maxDistance=45)] if friend else []),
                    extra_children=marker)
    return {"template": name, "object": o}


def spawner():
    return comp("TeamSpawner", friendBot=template("friend_bot"), foeBot=template("foe_bot"),
                friendPoints="/TDM/FriendPositions", foePoints="/TDM/EnemyPositions", friendCount=FRIENDS,
                foeCount=FOES)


def hud_pieces():
    """The match's part of the HUD: the two scores, the clock, the respawn message, the kill feed
    and the scoreboard."""
    tc, tl, cc = (0.5, 1), (0, 1), (0.5, 0.5)
    feed = [text("Feed %d" % i, "", tl, (60, -110 - 44 * i), (700, 40), font=28, align="left", active=False)
            for i in range(4)]
    rows = []
    for team, x, colour, count in (("Friends", -300, FRIEND_BLUE, FRIENDS + 1), ("Foes", 300, FOE_ORANGE, FOES)):
        rows.append(text(team + "Title", "YOUR TEAM" if team == "Friends" else "ENEMY TEAM", cc, (x, 230),
                         (520, 60), font=40, bold=True, color=colour))
        rows.append(text(team + "Header", "NAME   KILLS / DEATHS", cc, (x, 180), (520, 40), font=24,
                         color=[0.8, 0.8, 0.8, 1]))
        rows += [text("%s %d" % (team, i), "", cc, (x, 120 - 60 * i), (520, 50), font=32, align="left")
                 for i in range(count)]
    panel = obj("ScoreboardPanel", [comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5],
                                         pivot=[0.5, 0.5], anchoredPosition=[0, 0], sizeDelta=[1300, 700]),
                                    comp("Image", color=PANEL)], rows, active=False)
    board = comp("TeamScoreboard", panel=HUD + "ScoreboardPanel",
                 friendRows=[HUD + "ScoreboardPanel/Friends %d" % i for i in range(FRIENDS + 1)],
                 enemyRows=[HUD + "ScoreboardPanel/Foes %d" % i for i in range(FOES)],
                 feedLines=[HUD + "Feed %d" % i for i in range(4)])
    # Fills the HUD, so the scores sit at the top middle and the feed at the left edge on every screen.
    return obj("TeamMatch", [stretch(), board], [
        text("FriendScore", "0", tc, (-140, -40), (200, 70), font=56, bold=True, color=FRIEND_BLUE),
        text("FriendLabel", "YOUR TEAM", tc, (-140, -95), (260, 40), font=24, color=FRIEND_BLUE),
        text("EnemyScore", "0", tc, (140, -40), (200, 70), font=56, bold=True, color=FOE_ORANGE),
        text("EnemyLabel", "ENEMIES", tc, (140, -95), (260, 40), font=24, color=FOE_ORANGE),
        text("Timer", "02 : 30", tc, (0, -40), (200, 60), font=40, bold=True,
             extra=[comp("TimerUI", timertxt=HUD + "Timer")]),
        text("RespawnText", "RESPAWNED", cc, (0, 200), (900, 90), font=60, bold=True, active=False),
    ] + feed + [panel], active=False)


def death_view():
    """What the player sees while waiting to respawn."""
    return obj("PlayerDeath", [stretch(), comp("Image", color=[0.55, 0.0, 0.0, 0.45])], [
        text("Label", "YOU WERE KILLED", (0.5, 0.5), (0, 60), (1200, 120), font=80, bold=True),
        text("Wait", "Respawning in a moment...", (0.5, 0.5), (0, -40), (1200, 60), font=36),
    ], active=False)


def final_panel():
    ui = "/UIManager:UIManager"
    path = "/Canvas/TDMPanel/"
    body = [
        text("Victory", "VICTORY", (0.5, 0.5), (0, 160), (900, 110), font=84, bold=True,
             color=[1, 0.85, 0.2, 1], active=False),
        text("Defeat", "DEFEAT", (0.5, 0.5), (0, 160), (900, 110), font=84, bold=True,
             color=[0.9, 0.3, 0.25, 1], active=False),
        text("Draw", "DRAW", (0.5, 0.5), (0, 160), (900, 110), font=84, bold=True,
             color=[0.9, 0.9, 0.9, 1], active=False),
        text("FriendLabel", "YOUR TEAM", (0.5, 0.5), (-220, 60), (400, 60), font=40, color=FRIEND_BLUE),
        text("friendscore", " 0", (0.5, 0.5), (-220, -20), (400, 100), font=80, bold=True, color=FRIEND_BLUE),
        text("EnemyLabel", "ENEMIES", (0.5, 0.5), (220, 60), (400, 60), font=40, color=FOE_ORANGE),
        text("enemyscore", " 0", (0.5, 0.5), (220, -20), (400, 100), font=80, bold=True, color=FOE_ORANGE),
        text("Bonus", "+500 COINS", (0.5, 0.5), (0, -130), (600, 60), font=40, color=[1, 0.85, 0.2, 1]),
    ]
    panel = dialog("TDMPanel", "MATCH OVER", body, [
        button("Restart", "RESTART", (0.5, 0.5), (-200, -300), [call(ui, "Restart")]),
        button("Menu", "MENU", (0.5, 0.5), (200, -300), [call(ui, "Menu")]),
    ])
    panel["components"].append(comp("TDMFinalScore", victory=path + "Victory", Loser=path + "Defeat",
                                    Draw=path + "Draw", friendscore=path + "friendscore",
                                    enemyscore=path + "enemyscore"))
    return panel


# The classic HUD pieces a match has no use for.
HIDDEN_HUD = ["Kills", "KillTarget", "LevelNo", "Clock", "KillsLabel", "KillTargetLabel"]


def hide_list():
    return ["/Levels", "/Pickups", "/SpawnPoints"] + ["/Canvas/HUD/" + n for n in HIDDEN_HUD]


def show_list():
    return ["/TDMArena", "/Canvas/HUD/TeamMatch"]


def bot_body(name, colour):
    """The body a bot leaves where it fell: no shape, nothing shoots or walks into it."""
    return {"template": name, "object": obj(name, [], [
        obj("Body", [comp("MeshRenderer", shape="capsule", color=[c * 0.55 for c in colour[:3]] + [1])],
            position=(0, 0.25, 0), rotation=(90, 0, 0), scale=(0.8, 0.8, 0.8)),
    ])}


def templates():
    return [bot(True), bot(False), bot_body("bot_body_friend", FRIEND_BLUE), bot_body("bot_body_foe", FOE_ORANGE),
            # Each death of the player leaves one copy under the player's holder of death views.
            {"template": "death_view", "object": obj("death_view")}]
