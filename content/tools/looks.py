"""Building blocks of generated scene objects: looks, world-space markers and
interface widgets, as the scene format spells them."""


def look(shape, size, color, offset=None, shadow=False):
    m = {"type": "MeshLook", "shape": shape, "size": size, "color": color}
    if offset:
        m["offset"] = offset
    if shadow:
        m["castShadow"] = True
    return m


def world_canvas(name, pos, child, rot=(90, 0, 0)):
    """A world-space canvas (lying flat on the floor by default) around one widget."""
    return {"name": name, "position": pos, "rotation": list(rot),
            "components": [{"type": "Canvas", "renderMode": "worldSpace", "worldScale": 0.01}], "children": [child]}


def fill(size=240, color=(1, 0.9, 0.3, 0.9)):
    """The radial ring a dwell drains."""
    return {"name": "Fill", "components": [{"type": "RectWidget", "sizeDelta": [size, size]},
                                           {"type": "ImageWidget", "sprite": "ring", "fillMethod": "radial",
                                            "color": list(color)}]}


def text(name, t, size=(260, 90), font=60, color=None):
    tw = {"type": "TextWidget", "text": t, "fontSize": font}
    if color:
        tw["color"] = color
    return {"name": name, "components": [{"type": "RectWidget", "sizeDelta": list(size)}, tw]}


def box(name, pos, size, color, solid=True):
    """A box standing on the floor; solid ones block walking and cut the navigation mesh."""
    comps = [look("box", size, color, [0, size[1] / 2, 0], True)]
    if solid:
        comps.append({"type": "BoxCollider", "size": size, "center": [0, size[1] / 2, 0]})
    return {"name": name, "position": pos, "components": comps}


def prop(name, pos, kind, size, color, solid=True):
    """A piece of furniture or a machine, built by the renderer from parts that
    read at a glance; solid ones block walking and cut the navigation mesh."""
    comps = [{"type": "PropLook", "prop": kind, "size": size, "color": color}]
    if solid:
        comps.append({"type": "BoxCollider", "size": size, "center": [0, size[1] / 2, 0]})
    return {"name": name, "position": pos, "components": comps}


def rect(size, pos=(0, 0), anchor=(0.5, 0.5)):
    return {"type": "RectWidget", "anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size)}


def image(color, sprite=None):
    i = {"type": "ImageWidget", "color": color}
    if sprite:
        i["sprite"] = sprite
    return i


def screen_canvas(sort):
    return {"type": "Canvas", "renderMode": "screenSpace", "sortingOrder": sort,
            "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}


def arrow(name, parent, color, comment):
    """A flat arrow on the floor around the avatar, pointing along +z."""
    return {"name": name, "parent": parent, "active": False, "position": [0, 0.1, 0], "comment": comment,
            "children": [{"name": "Shaft", "position": [0, 0, 1.3], "components": [look("box", [0.25, 0.05, 0.9], color)]},
                         {"name": "Head", "position": [0, 0, 1.95], "rotation": [0, 45, 0],
                          "components": [look("box", [0.45, 0.05, 0.45], color)]}]}
