"""Building blocks every scene is made of: objects, components, calls, asset names, UI pieces."""


def obj(name, components=(), children=(), active=True, position=None, rotation=None, scale=None, tag=None,
        layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = [round(float(v), 3) for v in position]
    if rotation is not None:
        o["rotation"] = [round(float(v), 3) for v in rotation]
    if scale is not None:
        o["scale"] = [round(float(v), 3) for v in scale]
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, enabled=True, **fields):
    c = {"type": type_name}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def clip(name):
    return "clip:" + name


def template(name):
    return "template:" + name


WHITE = [1, 1, 1, 1]
PANEL = [0.05, 0.07, 0.1, 0.82]
DIALOG = [0.05, 0.07, 0.1, 1]  # a dialog hides what is behind it: no text shows through
BUTTON = [0.16, 0.42, 0.7, 1]


def stretch(inset=0):
    """A rect that fills its parent (less `inset` on every side), whatever the screen's shape."""
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                sizeDelta=[-2 * inset, -2 * inset])


def rect(anchor, position, size):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(anchor),
                anchoredPosition=list(position), sizeDelta=list(size))


def text(name, value, anchor, position, size, font=32, color=WHITE, align="center", bold=False, extra=(),
         active=True):
    fields = {"text": value, "fontSize": font, "color": color, "alignment": align}
    if bold:
        fields["bold"] = True
    return obj(name, [rect(anchor, position, size), comp("Text", **fields)] + list(extra), active=active)


def image(name, color, anchor, position, size, children=(), active=True, extra=(), fill=None, fill_amount=None):
    fields = {"color": color}
    if fill:
        fields["fillMethod"] = fill
    if fill_amount is not None:
        fields["fillAmount"] = fill_amount
    return obj(name, [rect(anchor, position, size), comp("Image", **fields)] + list(extra), children, active=active)


def button(name, label, anchor, position, on_click, size=(300, 90), color=BUTTON, font=34):
    return obj(name, [rect(anchor, position, size), comp("Image", color=color),
                      comp("Button", onClick=list(on_click))],
               [text("Label", label, (0.5, 0.5), (0, 0), size, font=font, bold=True)])


def back_action(calls):
    """What Escape or a controller's B does on the screen it sits on: the same calls as its Back button."""
    return comp("BackAction", onBack=list(calls))


def dialog(name, title, body, buttons, extra=()):
    return image(name, DIALOG, (0.5, 0.5), (0, 0), (1100, 760), active=False, extra=extra,
                 children=[text("Title", title, (0.5, 1), (0, -70), (1000, 100), font=64, bold=True)] + body +
                 buttons)


def solid(name, shape, color, position, size, yaw=0, layer=None, renderer=True, material=None):
    comps = []
    if renderer:
        look = {"material": material} if material else {}
        comps.append(comp("MeshRenderer", shape=shape, color=color, **look))
    # Primitives are unit-sized except the cylinder (2 m tall): the collider follows the scale.
    box = [1, 2, 1] if shape == "cylinder" else [1, 1, 1]
    comps.append(comp("BoxCollider", size=box))
    return obj(name, comps, position=position, rotation=(0, yaw, 0), scale=size, layer=layer)
