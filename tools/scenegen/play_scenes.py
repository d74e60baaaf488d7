"""One play scene per environment: level play, its managers, sounds and the pieces placed in it."""
import math

from .arena import arena, check_layout
from .blocks import clip, comp, obj, template
from .hud import canvas, music_setting_component
from .levels import ALWAYS_ACTIVE_ENEMIES, DIFFICULTY, KILL_TARGETS, ROBOTS, ZOMBIES
from .player import GUN_MODELS, GUNS, player
from . import presentation, tdm
from .rewards import banner_ad


def levels():
    return obj("Levels", children=[
        obj("Level %d" % (i + 1), [comp("LevelStats", EnemyCounter=target), comp("FighterTuning", **tuning)],
            active=False)
        for i, (target, tuning) in enumerate(zip(KILL_TARGETS, DIFFICULTY))])


def player_positions(env):
    return obj("PlayerPositions", children=[
        obj("Start %d" % (i + 1), position=(x, 0, z), rotation=(0, yaw, 0))
        for i, (x, z, yaw) in enumerate(env["starts"])])


def spawn_points(env):
    x0, z0, x1, z1 = env["compound"]
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    points = []
    for i, (kind, x, z) in enumerate(env["spawns"]):
        yaw = math.degrees(math.atan2(cx - x, cz - z))  # facing the middle of the compound
        points.append(obj("Spawn %d" % i, [comp("MeshRenderer", shape="cylinder", color=[0.8, 0.15, 0.1, 1])],
                          position=(x, 0, z), rotation=(0, yaw, 0), scale=(0.8, 0.02, 0.8)))
    return obj("SpawnPoints", children=points)


def pickups(env):
    items = []
    for i, (x, z) in enumerate(env["grenades"]):
        items.append(obj("Grenade %d" % (i + 1), [
            comp("MeshRenderer", shape="grenade", color=[0.25, 0.4, 0.2, 1]),
            # The same reach as before the model stood on the ground at full size.
            comp("SphereCollider", radius=0.625, center=[0, 0.417, 0], isTrigger=True),
            comp("AudioSource"),
            comp("AddBomb", pickupEffect=template("pickup_effect"), pickupSound=clip("pickup_grenade")),
        ], position=(x, 0, z), scale=(1.2, 1.2, 1.2)))
    for i, (x, z) in enumerate(env["medkits"]):
        items.append(obj("Medkit %d" % (i + 1), [
            comp("MeshRenderer", shape="medkit", color=[0.9, 0.9, 0.9, 1]),
            comp("BoxCollider", size=[1.75, 1.25, 1.25], center=[0, 0.333, 0], isTrigger=True),
            comp("AudioSource"),
            comp("AddHealth", pickupEffect=template("pickup_effect"), pickupSound=clip("pickup_health")),
        ], position=(x, 0, z), scale=(1.2, 1.2, 1.2)))
    # Guns lying in the level: walking into one puts it in hand (gun k is weapon entry k + 1).
    for i, (x, z, gun) in enumerate(env["weapons"]):
        items.append(obj("Weapon %d" % (i + 1), [
            comp("MeshRenderer", shape=GUN_MODELS[GUNS[gun][0]], color=[0.85, 0.7, 0.2, 1],
                 emission=[1, 0.8, 0.2, 0.25]),
            comp("BoxCollider", size=[2.5, 3, 2.5], isTrigger=True),
            comp("AudioSource"),
            comp("SelectedWeaponPickup", weaponNumber=gun + 1, pickupSound=clip("pickup_weapon"),
                 pickupEffect=template("pickup_effect")),
        ], position=(x, 0.6, z), rotation=(0, 30, 0), scale=(0.8, 0.8, 0.8)))
    return obj("Pickups", children=items)


def one_shot_sound(name, clip_name, volume=1.0):
    return obj(name, [comp("AudioSource", clip=clip(clip_name), playOnAwake=True, volume=volume)], active=False)


def play_scene(env, n):
    check_layout(env)
    x0, z0, x1, z1 = env["compound"]
    top, horizon, bottom = env["sky"]
    hud_path = "/Canvas/HUD/"
    game_manager = comp(
        "GameManager",
        Levels="/Levels",
        Player="/Player",
        playerweapon="/Player:WeaponInventory",
        playerPosition="/PlayerPositions",
        FPSController=["/Canvas/HUD", "/Player/MainCamera"],
        FxCamera="/FxCamera",
        healthbar=hud_path + "HealthBarBack/HealthBar",
        spawnEnemyQty=ALWAYS_ACTIVE_ENEMIES,
        alwaysActiveEnemies=ALWAYS_ACTIVE_ENEMIES,
        enemyCounter=0,
        spawnPoints="/SpawnPoints",
        enemies=[template(t) for t in ROBOTS],
        _zombiesenemies=[template(t) for t in ZOMBIES],
        myAudio="/GameManager:AudioSource",
        num=0,
        levelnotext=hud_path + "LevelNo",
        levelcompletesound="/Sounds/LevelCompleteSound",
        levelfailedsound="/Sounds/LevelFailedSound",
        SFXPlayer="/GameManager/SFXPlayer",
        HurtSound=clip("hurt_1"),
        coins=hud_path + "Coins",
        EnemyTotalSpawn=hud_path + "KillTarget",
        Enemycounter=hud_path + "Kills",
        crosshair=hud_path + "Crosshair",
        headshootimage=hud_path + "HeadshotImage",
        grenade=hud_path + "Grenades",
        autoShoottoggle=hud_path + "AutoShoot",
        playertotalHealth=hud_path + "Medkits",
        healthinfo=hud_path + "HealthInfo",
        alreadyenoughhealth=hud_path + "AlreadyEnoughHealth",
        healthEffect=hud_path + "HealthEffect",
        usehealthsound=clip("pickup_health"),
        source="/GameManager:AudioSource",
        totalcash=hud_path + "Coins",
        levelcompletescore="/Canvas/WinDialog/levelcompletescore",
        levelcompletekill="/Canvas/WinDialog/levelcompletekill",
        levelcompleteheadshot="/Canvas/WinDialog/levelcompleteheadshot",
        _directionalLight="/Directional Light",
        PlayerTransformTDM="/TDM/PlayerTransformTDM",
        enemypositions="/TDM/EnemyPositions",
        friendspositions="/TDM/FriendPositions",
        TDMEnemyDeathText="/Canvas/HUD/TeamMatch/FriendScore",
        TDMFriendDeathText="/Canvas/HUD/TeamMatch/EnemyScore",
        RespawnText="/Canvas/HUD/TeamMatch/RespawnText",
        _tdmPanel="/Canvas/TDMPanel",
        _hidegameObject=tdm.hide_list(),
        _showgameObject=tdm.show_list(),
        AvatarBox=hud_path + "AvatarBox",
        AvatarBoxText=hud_path + "AvatarBox/AvatarBoxText",
    )
    ui_manager = comp(
        "UIManager",
        PauseDialouge="/Canvas/PauseDialog",
        LoadingDialouge="/Canvas/LoadingDialog",
        WinDialouge="/Canvas/WinDialog",
        LoseDialouge="/Canvas/LoseDialog",
        Next="/Canvas/WinDialog/Next",
        destroyall="/Pickups",
        headshoot=clip("headshot"),
        _reloading=hud_path + "Reloading",
        _reloadingsound=clip("reload_1"),
        _reloadingaudiosource=hud_path + "Reloading:AudioSource",
        _coineffect=hud_path + "CoinEffect",
        _specialReward="/Canvas/SpecialReward",
        _winnerwinner="/Canvas/WinnerWinner",
        _winnerwinnersound="/Sounds/WinnerWinnerSound",
    )
    sound_handler = comp(
        "SoundHandler",
        aSource="/SoundHandler:AudioSource",
        reoading=[clip("reload_1"), clip("reload_2")],
        hitEnemy=[clip("kill_%d" % i) for i in range(1, 5)],
        Atstart=[clip("start_%d" % i) for i in range(1, 4)],
        Boombsound=[clip("grenade_throw")],
        Medkitsound=clip("medkit"),
        clicksound=clip("click"),
    )
    objects = [
        # The profile comes first: every other behaviour of the scene finds it when it starts.
        obj("PlayerPreference", [comp("playerPreferenceManagerScript")]),
        obj("GameManager", [game_manager, comp("AudioSource")],
            [obj("SFXPlayer", [comp("AudioSource", clip=clip("hurt_1"), volume=0.75)])]),
        obj("UIManager", [ui_manager, comp("AudioSource")]),
        obj("SoundHandler", [sound_handler, comp("AudioSource")]),
        # Heard while the game silences everything else: the outcome sounds and the button clicks.
        obj("AudioExemptions", [comp("IgnoreAudioListener", ignorelistner=[
            "/Sounds/WinnerWinnerSound:AudioSource", "/Sounds/LevelCompleteSound:AudioSource",
            "/Sounds/LevelFailedSound:AudioSource", "/SoundHandler:AudioSource"])]),
        obj("Music", [comp("AudioSource", clip=clip("music_gameplay"), loop=True, playOnAwake=True),
                      comp("musicVolumeAdjustScript", playerPreference="/PlayerPreference"),
                      music_setting_component()]),
        obj("Sounds", children=[
            one_shot_sound("WinnerWinnerSound", "victory"),
            one_shot_sound("LevelCompleteSound", "level_complete"),
            one_shot_sound("LevelFailedSound", "level_failed"),
        ]),
        obj("Directional Light", [comp("Light", type="directional", color=[1, 0.96, 0.88, 1], intensity=1.1)],
            rotation=env["sun"]),
        obj("Sky", [comp("SkyMaterial", top=top, horizon=horizon, bottom=bottom, fog=True, fogColor=horizon,
                         cloudColor=env["clouds"],
                         fogStart=40, fogEnd=160),
                    comp("Skybox", material="/Sky:SkyMaterial")]),
        # The camera behind the dialogs: a view over the compound.
        obj("FxCamera", [comp("Camera", fieldOfView=55, far=400)], active=False,
            position=((x0 + x1) / 2, 30, z0 - 20), rotation=(45, 0, 0)),
        obj("GunSelection", [comp("GamePlayGunSelection", gunselectionpanel="/Canvas/GunPanel",
                                  weaponInventory="/Player:WeaponInventory",
                                  guns=["/Canvas/GunPanel/Gun %d" % k for k in range(len(GUNS))])]),
        arena(env, n),
        levels(),
        player_positions(env),
        spawn_points(env),
        pickups(env),
        tdm.points(env),
        tdm.arena(env),
        tdm.waypoints(env),
        banner_ad(),
        player(env),
        canvas(hud_extra=[tdm.hud_pieces()], extra=[tdm.death_view(), tdm.final_panel()]),
    ]
    return presentation.play_scene_effects({"scene": env["scene"], "objects": objects}, env)
