"""The 45 Grumb fighter portraits, 256 x 256 on a transparent background.

Each fighter is a short recipe (skin, head, face, headgear, outfit, weapon,
left-hand item) composed from grumb_parts. The rarity sets the gear colours:
starting = earthy, rare = green-teal, super rare = blue, epic = purple,
mythic = crimson, legendary = gold, chromatic = rainbow."""

import grumb_parts as gp
from registry import picture
from svgkit import OUTLINE, Svg, ellipse, sparkle

PREFIXES = ["НачалВоин", "РедкийВоин", "СверхВоин", "ЭпикВоин", "МифичВоин", "ЛегенВоин", "ХромВоин"]
TIER_NAMES = ["starting", "rare", "super rare", "epic", "mythic", "legendary", "chromatic"]

# gear, cloth, trim, accent per rarity; starting fighters pick one of three earthy sets
PALETTES = {
    1: [("#9aa3b5", "#a0703f", "#d8b478", "#7fd4ff"), ("#8a6a4a", "#7d8a3c", "#d8c69a", "#ff8a3c"),
        ("#b0703a", "#8a7a6a", "#e0cf9a", "#9ad14a")],
    2: [("#2fc7a0", "#1f9e8a", "#e0fff4", "#7dfcd0")],
    3: [("#2f7dff", "#2456c8", "#e6f0ff", "#7fe3ff")],
    4: [("#9a4dff", "#6a2fc8", "#ff9ae8", "#ff5bd0")],
    5: [("#e8253a", "#8e0f2a", "#ffb13b", "#ff5a3c")],
    6: [("#ffc82e", "#d9262f", "#fff3c4", "#ff3b55")],
    7: [(gp.RAINBOW, "#5a4ad8", "#ffffff", gp.RAINBOW)],
}

F = dict  # recipe shorthand

FIGHTERS = {
    1: [
        F(skin="#7ad14a", head="round", ears="pointy", eyes="round", mouth="grin", hat="horned", body="tunic",
          weapon="sword", off="shield_round", palette=0, shows="green Grumb in a horned iron helmet, sword and shield"),
        F(skin="#ff9a4a", head="wide", ears="round", eyes="sleepy", mouth="tusks", hat="bucket", body="vest",
          weapon="club", off="none", palette=1, shows="sleepy orange brute with a pot helmet and a club"),
        F(skin="#e8c85a", head="small", ears="pointy", eyes="round", brows="flat", mouth="smirk", hat="feather_hat",
          body="tunic", weapon="slingshot", off="none", palette=1, plume="#ff5b5b",
          shows="smirking yellow shooter in a feathered hat with a slingshot"),
        F(skin="#8ea2c0", head="big", ears="none", eyes="round", brows="angry", mouth="teeth", hat="ram",
          body="heavy", weapon="hammer", off="none", palette=0, shows="blue-grey heavyweight with ram horns and a hammer"),
        F(skin="#ff8ac2", head="round", ears="droop", eyes="round", brows="angry", mouth="shout", hat="spiked",
          body="plate", weapon="axe", off="shield_kite", palette=0, shows="shouting pink warrior, spiked helmet, axe"),
        F(skin="#9aa84a", head="tall", ears="pointy", eyes="round", mouth="fangs", hat="bandana", body="vest",
          weapon="bow", off="none", palette=2, patch=True, shows="one-eyed olive archer in a bandana with a bow"),
        F(skin="#c08a5a", head="round", ears="round", eyes="happy", mouth="grin", cheeks=True, hat="leaf",
          body="tunic", weapon="bomb", off="bomb", palette=2, shows="cheerful brown bomb thrower with a leaf sprout"),
        F(skin="#9ac27a", head="wide", ears="none", eyes="round", brows="angry", mouth="smirk", hat="viking",
          body="plate", weapon="sword", off="shield_round", palette=0, beard="#e8823a",
          shows="bearded sage-green viking with sword and shield"),
        F(skin="#e8774a", head="small", ears="pointy", eyes="round", brows="angry", mouth="tusks", hat="mohawk",
          hair="#6a3a2a", body="vest", weapon="spear", off="none", palette=2, shows="red-orange spear thrower with a mohawk"),
        F(skin="#f0d070", head="round", ears="round", eyes="mismatch", mouth="smile", hat="goggles", body="vest",
          weapon="crossbow", off="none", palette=1, shows="goofy yellow tinkerer with goggles and a crossbow"),
        F(skin="#7fa08a", head="big", ears="fins", eyes="round", brows="angry", mouth="teeth", hat="horns_bare",
          body="plate", weapon="big_sword", off="none", palette=0, scar=True,
          shows="scarred grey-green swordsman with bare horns and a big sword"),
        F(skin="#6a7a9a", head="round", ears="pointy", eyes="glow", iris="#ffe14a", mouth="none", hat="hood",
          body="vest", weapon="dagger", off="dagger", palette=1, mask=True,
          shows="hooded slate assassin with glowing eyes and two daggers"),
    ],
    2: [
        F(skin="#ff9a4a", head="big", ears="none", eyes="none", mouth="none", hat="knight", iris="#7dfcd0",
          body="heavy", weapon="hammer", off="none", plume="#ffffff", shows="orange heavyweight in a teal knight helm with a hammer"),
        F(skin="#ff8ac2", head="round", ears="round", eyes="round", mouth="grin", cheeks=True, hat="goggles",
          lens="#7dfcd0", body="vest", weapon="bomb", off="bomb", shows="pink bomber with teal goggles"),
        F(skin="#8ad0ff", head="tall", ears="droop", eyes="happy", mouth="smile", cheeks=True, hat="antlers",
          horn="#2fc7a0", body="robe", weapon="staff", off="none", shows="gentle blue healer with teal antlers and a staff"),
        F(skin="#a88aff", head="wide", ears="pointy", eyes="round", brows="angry", mouth="tusks", hat="spiked",
          body="heavy", weapon="axe", off="tower_shield", shows="violet-skinned tank, teal spiked helm, axe and tower shield"),
    ],
    3: [
        F(skin="#6fd64a", head="small", ears="pointy", eyes="round", brows="flat", mouth="grin", hat="feather_hat",
          plume="#ffffff", body="vest", weapon="bow", off="none", shows="green archer in a blue feathered hat"),
        F(skin="#e0b07a", head="big", ears="round", eyes="round", brows="angry", mouth="smirk", hat="horned",
          beard="#f2f2f8", body="heavy", weapon="hammer", off="none", shows="white-bearded heavyweight in a blue horned helm"),
        F(skin="#ff6a5a", head="round", ears="fins", eyes="round", mouth="smirk", hat="goggles", lens="#ffe14a",
          body="vest", weapon="blaster", off="none", shows="red gunner with goggles and a blue blunderbuss"),
        F(skin="#ffd35a", head="round", ears="none", eyes="none", mouth="none", hat="knight", iris="#7fe3ff",
          plume="#ffffff", body="plate", weapon="sword", off="shield_kite", shows="blue knight with sword and kite shield"),
        F(skin="#a7b0bf", head="tall", ears="none", eyes="cyclops", iris="#2f7dff", mouth="teeth", hat="ram",
          horn="#dfeaff", body="heavy", weapon="big_sword", off="none", shows="grey one-eyed giant with a big blue sword"),
    ],
    4: [
        F(skin="#4fd1c5", head="round", ears="pointy", eyes="glow", iris="#ff9ae8", mouth="smirk", hat="hood",
          body="vest", weapon="crossbow", off="none", shows="hooded teal marksman with a purple crossbow"),
        F(skin="#ffd8e6", head="round", ears="round", eyes="happy", mouth="smile", cheeks=True, hat="wizard",
          body="robe", weapon="wand", off="book", shows="rosy little mage in a purple wizard hat"),
        F(skin="#7ad14a", head="wide", ears="none", eyes="round", brows="angry", mouth="teeth", hat="samurai",
          body="heavy", weapon="hammer", off="none", shows="green samurai heavyweight with a purple war hammer"),
        F(skin="#ff9a4a", head="round", ears="round", eyes="round", brows="flat", mouth="grin", cheeks=True,
          hat="bandana", body="tunic", weapon="bat", off="none", shows="grinning orange batter with a spiked bat"),
        F(skin="#6fb8ff", head="small", ears="fins", eyes="mismatch", mouth="grin", hat="feather_hat", plume="#ff9ae8",
          body="vest", weapon="blaster", off="none", shows="blue gunner with a feathered hat and blunderbuss"),
        F(skin="#ff6a5a", head="big", ears="none", eyes="round", brows="angry", mouth="shout", hat="viking",
          beard="#ffd35a", body="plate", weapon="axe", off="shield_round", shows="roaring red viking with axe and shield"),
        F(skin="#8a7aa8", head="round", ears="pointy", eyes="glow", iris="#ff5bd0", mouth="none", hat="ninja",
          mask=True, body="vest", weapon="claws", off="dagger", shows="masked violet ninja with claws and dagger"),
    ],
    5: [
        F(skin="#4a4a6a", head="round", ears="pointy", eyes="glow", iris="#ffe14a", mouth="none", hat="hood",
          mask=True, body="vest", weapon="dagger", off="dagger", cape=True, shows="shadowy crimson-hooded dasher with twin daggers"),
        F(skin="#5cc46a", head="wide", ears="none", eyes="round", brows="angry", mouth="tusks", hat="samurai",
          body="plate", weapon="big_sword", off="none", cape=True, shows="green samurai with a crimson greatsword and cape"),
        F(skin="#cfe6ff", head="tall", ears="droop", eyes="happy", mouth="smile", cheeks=True, hat="halo",
          body="robe", weapon="staff", off="none", shows="pale angelic healer with a halo and crimson staff"),
        F(skin="#ffb05a", head="round", ears="round", eyes="sleepy", mouth="smile", hat="wizard", beard="#f2f2f8",
          body="robe", weapon="potion", off="book", shows="old bearded alchemist in a crimson wizard hat"),
        F(skin="#b08aff", head="small", ears="pointy", eyes="round", brows="flat", mouth="smirk", hat="goggles",
          lens="#ff5a3c", body="vest", weapon="crossbow", off="none", cape=True, shows="violet sniper with red goggles and cape"),
        F(skin="#4fd1c5", head="round", ears="fins", eyes="round", mouth="grin", hat="antlers", horn="#ffb13b",
          body="robe", weapon="wand", off="orb", shows="teal shaman with golden antlers, wand and orb"),
        F(skin="#ff8ac2", head="big", ears="none", eyes="glow", iris="#ff5a3c", mouth="fangs", hat="horns_bare",
          horn="#2a1a2e", body="robe", weapon="staff", off="none", cape=True, shows="pink demon mystic with black horns and a staff"),
    ],
    6: [
        F(skin="#6fb8ff", head="round", ears="pointy", eyes="round", brows="flat", mouth="smirk", hat="feather_hat",
          plume="#ff3b55", body="plate", weapon="bow", off="none", cape=True, shows="blue archer in golden armour with a red cape"),
        F(skin="#9ae04a", head="tall", ears="pointy", eyes="glow", iris="#b8ff4a", mouth="none", hat="hood", hood="#ffc82e",
          mask=True, body="vest", weapon="dagger", off="potion", accent="#8ae03a", shows="lime poisoner in a gold hood with a toxic flask"),
        F(skin="#7a6a9a", head="round", ears="none", eyes="glow", iris="#ffe14a", mouth="none", hat="ninja",
          mask=True, body="vest", weapon="scythe", off="none", cape=True, shows="stealthy dark ninja with a golden scythe"),
        F(skin="#ffc89a", head="round", ears="round", eyes="happy", mouth="grin", cheeks=True, hat="crown",
          body="robe", weapon="staff", off="orb", shows="jolly king sage with a crown, golden staff and orb"),
        F(skin="#ff6a5a", head="big", ears="fins", eyes="round", brows="angry", mouth="fangs", hat="flame_hair",
          body="heavy", weapon="flame", off="torch", accent="#ff7a1a", shows="fire-haired red firebreather in gold armour"),
    ],
    7: [
        F(skin="#c8b0ff", head="tall", ears="droop", eyes="happy", mouth="smile", cheeks=True, hat="halo",
          halo="#ffffff", body="robe", weapon="staff", off="none", cape=True, shows="lavender angel with a rainbow staff and halo"),
        F(skin="#6fd64a", head="round", ears="none", eyes="none", mouth="none", hat="knight", iris="#ffffff",
          plume=gp.RAINBOW, body="plate", weapon="big_sword", off="none", cape=True,
          shows="green knight in iridescent armour with a prism sword"),
        F(skin="#ff9a4a", head="wide", ears="none", eyes="round", brows="angry", mouth="grin", hat="samurai",
          body="plate", weapon="sword", off="shield_round", shows="orange samurai with rainbow armour, sword and shield"),
        F(skin="#4fd1c5", head="round", ears="pointy", eyes="round", mouth="grin", cheeks=True, hat="wizard",
          body="robe", weapon="wand", off="orb", shows="teal wizard in a rainbow hat with wand and orb"),
        F(skin="#ff8ac2", head="big", ears="round", eyes="happy", mouth="smile", cheeks=True, hat="crown",
          body="robe", weapon="staff", off="star", cape=True, shows="pink royal star-keeper with a rainbow crown"),
    ],
}


def fighter(tier, recipe):
    svg = Svg(256, 256)
    gear, cloth, trim, accent = PALETTES[tier][recipe.get("palette", 0)]
    accent = recipe.get("accent", accent)
    skin = recipe["skin"]
    rx, ry = gp.HEADS[recipe["head"]]
    svg.add(gp.aura(svg, tier, gear))
    svg.add(ellipse(128, 243, 86, 10).el(fill=OUTLINE, opacity=0.28))
    if recipe.get("cape"):
        svg.add(gp.cape(svg, cloth if tier != 6 else "#d9262f"))
    outfit_gear = gear
    sleeve = cloth if recipe["body"] != "robe" else (gear if tier != 7 else "#7a6ae8")
    svg.add(gp.body(svg, recipe["body"], outfit_gear, cloth if recipe["body"] != "robe" else gear, skin, trim))
    right_hand = gp.RIGHT_HAND
    svg.add(gp.group(gp.thick_line(f"M174 172 Q196 182 {right_hand[0]} {right_hand[1] - 8}",
                                   gp.solid(sleeve), 20, gp.S * 0.85)))
    svg.add(gp.group(gp.thick_line(f"M82 172 Q60 182 {gp.LEFT_HAND[0]} {gp.LEFT_HAND[1] - 8}",
                                   gp.solid(sleeve), 20, gp.S * 0.85)))
    svg.add(gp.weapon(svg, recipe["weapon"], gear, trim, accent))
    svg.add(gp.part(svg, gp.circle(*right_hand, 14), skin, gloss_strength=0.45))
    off = recipe.get("off", "none")
    shields = ("shield_round", "shield_kite", "tower_shield")
    if off not in shields:
        svg.add(gp.offhand(svg, off, gear, trim, accent))
    svg.add(gp.part(svg, gp.circle(*gp.LEFT_HAND, 14), skin, gloss_strength=0.45))
    if off in shields:
        svg.add(gp.offhand(svg, off, gear, trim, accent))
    hat = recipe.get("hat")
    hat_cloth = recipe.get("hood", cloth)
    if hat == "hood":
        svg.add(gp.hood_back(svg, rx, ry, hat_cloth))
    svg.add(gp.ears(svg, recipe.get("ears", "none"), skin, rx, ry))
    head = gp.head_shape(recipe["head"])
    svg.add(gp.part(svg, head, skin, gloss_strength=0.35, gloss_size=(0.7, 0.4), shade_strength=0.22))
    svg.add(gp.face(svg, recipe, rx, ry, skin))
    if recipe.get("mask"):
        svg.add(gp.mask(svg, rx, ry, cloth if tier != 6 else "#3a2a4a"))
    svg.add(gp.headgear(svg, hat, rx, ry, gear, trim, hat_cloth, recipe))
    if tier == 7:
        for x, y, r in ((30, 40, 12), (226, 60, 9), (214, 150, 7), (40, 150, 8)):
            svg.add(sparkle(x, y, r))
    elif tier == 6:
        svg.add(sparkle(34, 46, 10), sparkle(222, 140, 7))
    return svg


def register():
    for tier, recipes in FIGHTERS.items():
        for number, recipe in enumerate(recipes, start=1):
            name = f"{PREFIXES[tier - 1]}_{number}"
            picture(name, (256, 256), f"{TIER_NAMES[tier - 1]} fighter: {recipe['shows']}", batch=2)(
                lambda tier=tier, recipe=recipe: fighter(tier, recipe)
            )


register()
