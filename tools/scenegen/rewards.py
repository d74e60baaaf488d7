"""Rewards and offers: the win screen's level reward panel, stars and ads panel, the rate prompt,
the house banner strip and sponsor panel of the play scenes, and the main menu's daily prize panel."""
import os
import re

from . import ROOT
from .blocks import PANEL, back_action, button, call, comp, image, obj, stretch, text

GOLD = [1, 0.85, 0.2, 1]
GREY = [0.85, 0.85, 0.85, 1]
CANVAS = "/Canvas"
REWARD_PANEL = CANVAS + "/SpecialReward"
ADS_PANEL = CANVAS + "/AdsPanel"
SPONSOR = CANVAS + "/Sponsor"
BANNER = CANVAS + "/HouseBanner"
STORE_PAGE = "https://store.example.com/apps/steelfall"

# What the house banner and the sponsor panel promote: the game's own modes.
PROMOTIONS = [
    "ZOMBIE MISSIONS: the same four environments, overrun by the dead",
    "TEAM DEATHMATCH: 150 seconds, your team against the bots",
    "CLASSIC MISSIONS: clear every level of all four environments",
]

DAILY_RULES = ("One prize a day, by your own calendar. Claim today's, then come back tomorrow for the next "
               "day's. Miss a day and the week starts again at day 1; after day 7 it starts over.")


def read_daily_coins(path=os.path.join(ROOT, "src", "game", "armoury", "updated_coins.h")):
    """The coins of days 1 to 7, from the one C++ table that pays them."""
    with open(path) as f:
        found = re.search(r"kCoinsByDay\{([\d,\s]+)\}", f.read())
    if not found:
        raise SystemExit("scenegen: %s: no `kCoinsByDay{...}` table" % path)
    coins = [int(v) for v in found.group(1).split(",")]
    if len(coins) != 7:
        raise SystemExit("scenegen: %s: kCoinsByDay has %d days, not 7" % (path, len(coins)))
    return coins


def _offer(name, title, body, buttons):
    """One offer as a strip: its title and words on the left, its answer on the right."""
    return obj(name, [], [
        text("Title", title, (0, 1), (30, -16), (620, 56), font=40, bold=True, color=GOLD, align="left"),
        text("Body", body, (0, 0), (30, 16), (640, 80), font=26, align="left"),
    ] + buttons, active=False)


def level_reward_panel():
    """`_specialReward` of UIManager: the four one-time offers; it also carries the rate check."""
    sr = REWARD_PANEL + ":SpecialReward"
    # Answers on the strip's right: one button in the middle of that side, or two side by side.
    mid, left, right = (360, 0), (270, 0), (420, 0)
    offers = [
        _offer("GrenadeOffer", "FREE GRENADES", "Two grenades for your next fights, on the house.",
               [button("Collect", "COLLECT", (0.5, 0.5), mid, [call(sr, "CollectBomb")], size=(240, 90))]),
        _offer("MedkitOffer", "FREE MEDKITS", "Two medkits to patch you up in the levels ahead.",
               [button("Collect", "COLLECT", (0.5, 0.5), mid, [call(sr, "CollectHealth")], size=(240, 90))]),
        _offer("CoinOffer", "FREE COINS", "200 coins for the gun shop.",
               [button("Collect", "COLLECT", (0.5, 0.5), mid, [call(sr, "CollectCoins")], size=(240, 90))]),
        _offer("GunOffer", "GUN OFFER", "Guns 3 and 4 together for 1500 coins, whatever your balance.",
               [button("Yes", "BUY", (0.5, 0.5), left, [call(sr, "BuyGunOfferYes")], size=(140, 90), font=30),
                button("No", "NO", (0.5, 0.5), right, [call(sr, "BuyGunOfferNo")], size=(140, 90), font=30)]),
    ]
    # A strip inside the win dialog, between its numbers and its buttons.
    return image("SpecialReward", [0.07, 0.1, 0.16, 1], (0.5, 0.5), (0, -165), (1040, 150), active=False,
                 children=offers, extra=[
                     comp("SpecialReward", _offerpanel=[REWARD_PANEL + "/" + o["name"] for o in offers],
                          stars=CANVAS + "/Stars", adspanel=ADS_PANEL),
                     comp("rateUs", rateus=CANVAS + "/RatePrompt", storePage=STORE_PAGE),
                 ])


def stars():
    """Three stars over the win dialog, hidden while an offer is open."""
    return obj("Stars", [], [image("Star %d" % i, GOLD, (0.5, 0.5), (-110 + i * 110, 225), (70, 70))
                             for i in range(3)], active=False)


def ads_panel():
    """The win screen's rewarded video: watch the sponsor message for 200 coins."""
    rv = ADS_PANEL + ":Rewardevideocall"
    listener = comp("RewardedVideoListener",
                    onAvailable=[call(rv, "RewardedVideoCompleted")],
                    onNotAvailable=[call(rv, "RewardedVideoNotCompleted")],
                    onCompleted=[call(rv, "onRewardedVideoCompleted")])
    return image("AdsPanel", PANEL, (0.5, 0.5), (0, -430), (1100, 80), active=False, extra=[
        comp("Rewardevideocall", rewardedvideoavailable=ADS_PANEL + "/VideoAvailable",
             rewardedvideoNotavailable=ADS_PANEL + "/VideoNotAvailable", SuccessReward=ADS_PANEL + "/SuccessReward"),
        listener,
        # The banner comes with the win screen; the play scene hides it again when it starts.
        comp("TimedCalls", runOnStart=True, calls=[call("/BannerAd:BannerAd", "showBanner")]),
    ], children=[
        button("VideoAvailable", "WATCH A SPONSOR MESSAGE: +200 COINS", (0.5, 0.5), (0, 0),
               [call(ADS_PANEL + ":RewardedVideoListener", "Watch")], size=(900, 70), font=30),
        text("VideoNotAvailable", "No sponsor message right now", (0.5, 0.5), (0, 0), (900, 70), font=30,
             color=GREY, active=False),
        text("SuccessReward", "+200 COINS! THANKS FOR WATCHING", (0.5, 0.5), (0, 0), (900, 70), font=34, bold=True,
             color=GOLD, active=False),
    ])


def rate_prompt():
    r = REWARD_PANEL + ":rateUs"
    return image("RatePrompt", [0.05, 0.07, 0.1, 0.97], (0.5, 0.5), (0, 0), (900, 420), active=False, children=[
        text("Title", "ENJOYING STEELFALL?", (0.5, 1), (0, -70), (860, 90), font=54, bold=True),
        text("Body", "Tell others on the store page: a rating takes a few seconds.", (0.5, 0.5), (0, 20),
             (820, 110), font=32),
        button("Rate", "RATE", (0.5, 0.5), (-180, -120), [call(r, "Rateus")]),
        button("Close", "NOT NOW", (0.5, 0.5), (180, -120), [call(r, "close")]),
    ])


def sponsor_panel():
    """The house rewarded "video": the sponsor panel, counted down on real time, closable early."""
    sp = SPONSOR + ":SponsorPanel"
    panel = obj("Panel", [stretch(), comp("Image", color=[0.02, 0.03, 0.05, 0.98])], active=False, children=[
        text("Header", "A MESSAGE FROM STEELFALL", (0.5, 1), (0, -120), (1600, 100), font=60, bold=True, color=GOLD),
    ] + [text("Promotion %d" % i, line, (0.5, 0.5), (0, 150 - i * 110), (1600, 90), font=40)
         for i, line in enumerate(PROMOTIONS)] + [
        text("Countdown", "Reward in 5", (0.5, 0), (0, 260), (800, 80), font=44, bold=True),
        button("Close", "CLOSE", (1, 1), (-180, -80), [call(sp, "Close")], size=(240, 90)),
    ])
    return obj("Sponsor", [comp("SponsorPanel", panel=SPONSOR + "/Panel", countdown=SPONSOR + "/Panel/Countdown",
                                seconds=5)], [panel])


def banner_strip():
    """The house banner along the bottom edge, shown while the ad service shows its banner."""
    strip = image("Strip", [0.12, 0.1, 0.04, 0.95], (0.5, 0), (0, 35), (1920, 70), active=False, children=[
        text("Message", PROMOTIONS[0], (0.5, 0.5), (0, 0), (1800, 60), font=32, bold=True, color=GOLD),
    ])
    return obj("HouseBanner", [comp("HouseBannerStrip", strip=BANNER + "/Strip", message=BANNER + "/Strip/Message",
                                    messages=PROMOTIONS, placement=0, secondsPerMessage=4)], [strip])


def win_screen_overlays():
    """The canvas children of the rewards, in drawing order (later ones on top)."""
    return [stars(), ads_panel(), level_reward_panel(), rate_prompt(), banner_strip(), sponsor_panel()]


def banner_ad():
    """The scene's BannerAd; each play scene starts with the banner hidden."""
    return obj("BannerAd", [comp("BannerAd"),
                            comp("TimedCalls", runOnStart=True, calls=[call("/BannerAd:BannerAd", "HideBanner")])])


def daily_prize_panel(parent=CANVAS):
    """The main menu's daily prize: seven slots, the rules, a claim button; it opens when a prize waits."""
    path = parent + "/DailyPrize"
    coins = read_daily_coins()
    slots = []
    for i, amount in enumerate(coins):
        slots.append(image("Day %d" % (i + 1), [0.25, 0.27, 0.32, 1], (0.5, 0.5), (-450 + i * 150, 10), (130, 170),
                           children=[
                               text("Label", "DAY %d" % (i + 1), (0.5, 1), (0, -30), (130, 50), font=28, bold=True),
                               text("Coins", str(amount), (0.5, 0), (0, 40), (130, 50), font=30, bold=True),
                           ]))
    close = [call(path + ":DailyRewardPanel", "Close")]
    panel = image("Panel", [0.05, 0.07, 0.1, 0.96], (0.5, 0.5), (0, 0), (1200, 760), active=False,
                  extra=[back_action(close)],
                  children=[text("Title", "DAILY PRIZE", (0.5, 1), (0, -60), (1100, 90), font=60, bold=True),
                            text("Rules", DAILY_RULES, (0.5, 1), (0, -150), (1100, 110), font=28, color=GREY)] +
                  slots + [
                      text("Status", "", (0.5, 0.5), (0, -140), (1100, 60), font=34, bold=True),
                      button("Claim", "CLAIM", (0.5, 0.5), (-180, -270), [call(path + ":DailyRewardPanel", "Claim")]),
                      button("Close", "CLOSE", (0.5, 0.5), (180, -270), close),
                  ])
    return obj("DailyPrize", [
        comp("DailyRewardPanel", panel=path + "/Panel", slots=["%s/Panel/Day %d" % (path, d + 1) for d in range(7)],
             claimButton=path + "/Panel/Claim", status=path + "/Panel/Status",
             onClaim=[call(path + ":Updated_Coins", "Updated_Coins")]),
        comp("Updated_Coins"),
    ], [panel])
