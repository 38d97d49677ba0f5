#!/usr/bin/env python3
"""Writes the program's icons (icons/*.svg) from a few shared shapes and one palette, so
that every picture keeps the same line weights and colours. Run it after changing a
shape; the SVG files it writes are what the program compiles in (digestor.qrc).

All pictures use a 24 x 24 view box and plain SVG Tiny features (paths, circles,
rectangles, groups with transforms), which Qt's SVG renderer draws crisply at any size.
"""
import math
import os
import sys

INK = "#37474F"
PAPER = "#FFFFFF"
PAPER_EDGE = "#607D8B"
LINE = "#90A4AE"
BLUE = "#2D7DD2"
BLUE_DARK = "#1B5EA8"
BLUE_LIGHT = "#D6E6F8"
GREEN = "#2E9E57"
GREEN_DARK = "#1F7A41"
AMBER = "#F5B400"
AMBER_DARK = "#B98500"
RED = "#DC4437"
RED_DARK = "#A82E24"
FOLDER = "#F3BE4A"
FOLDER_DARK = "#C4902A"
FOLDER_LIGHT = "#F9D98A"
GREY = "#B0BEC5"
GREY_DARK = "#78909C"
BOARD = "#B98552"
BOARD_DARK = "#8A5E34"


def f(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def svg(body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">\n'
            + body + "</svg>\n")


def group(body, tx=0.0, ty=0.0, scale=1.0):
    return f'<g transform="translate({f(tx)},{f(ty)}) scale({f(scale)})">\n{body}</g>\n'


def stroke(d, color, width=1.8, fill="none"):
    return (f'<path d="{d}" fill="{fill}" stroke="{color}" stroke-width="{f(width)}" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n')


def shape(d, fill, edge=None, width=1.2):
    if edge is None:
        return f'<path d="{d}" fill="{fill}"/>\n'
    return (f'<path d="{d}" fill="{fill}" stroke="{edge}" stroke-width="{f(width)}" '
            'stroke-linejoin="round"/>\n')


def circle(cx, cy, r, fill, edge=None, width=1.2):
    e = "" if edge is None else f' stroke="{edge}" stroke-width="{f(width)}"'
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{e}/>\n'


def rect(x, y, w, h, fill, edge=None, rx=0.0, width=1.2, dash=None):
    e = "" if edge is None else f' stroke="{edge}" stroke-width="{f(width)}"'
    if dash:
        e += f' stroke-dasharray="{dash}"'
    r = f' rx="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r} fill="{fill}"{e}/>\n'


# --- marks drawn in white (or ink) on a disc or badge, for a 24 box centred on 12,12 ---

def mark_check(color=PAPER, width=2.6):
    return stroke("M7 12.5l3.3 3.3L17 9", color, width)


def mark_cross(color=PAPER, width=2.6):
    return stroke("M8.2 8.2l7.6 7.6M15.8 8.2l-7.6 7.6", color, width)


def mark_plus(color=PAPER, width=2.6):
    return stroke("M12 6.8v10.4M6.8 12h10.4", color, width)


def mark_hash(color=PAPER, width=2.0):
    return stroke("M10.4 6.5l-1.4 11M15 6.5l-1.4 11M7 10h10.5M6.5 14h10.5", color, width)


def mark_exclamation(color=PAPER):
    return stroke("M12 6.8v6.2", color, 2.6) + circle(12, 16.9, 1.45, color)


def mark_question(color=PAPER):
    return (stroke("M9.2 9.4a2.9 2.9 0 1 1 4.2 2.6c-.9.5-1.4 1-1.4 2v.6", color, 2.3)
            + circle(12, 17.6, 1.35, color))


def mark_info(color=PAPER):
    return circle(12, 7.4, 1.45, color) + stroke("M12 10.8v6.6", color, 2.6)


def mark_copyright(color=PAPER):
    a0, a1, r = math.radians(40), math.radians(320), 4.2
    x0, y0 = 12 + r * math.cos(a0), 12 - r * math.sin(a0)
    x1, y1 = 12 + r * math.cos(a1), 12 - r * math.sin(a1)
    return stroke(f"M{f(x0)} {f(y0)}A{f(r)} {f(r)} 0 1 0 {f(x1)} {f(y1)}", color, 2.4)


def disc(color, edge, mark):
    return circle(12, 12, 10, color, edge, 1.2) + mark


# A small round badge in the lower right corner, ringed in white to stand off the picture.
def badge(color, edge, mark):
    inner = circle(12, 12, 11.5, PAPER) + circle(12, 12, 9.8, color, edge, 1.3) + mark
    return group(inner, 12.2, 12.2, 0.5)


# --- base shapes ---

def paper(x=4, y=2, w=14.5, h=19.5, fold=4.5, lines=True):
    d = f"M{f(x + 1)} {f(y)}h{f(w - fold - 1)}l{f(fold)} {f(fold)}v{f(h - fold - 1)}a1 1 0 0 1-1 1h{f(-(w - 2))}a1 1 0 0 1-1-1v{f(-(h - 2))}a1 1 0 0 1 1-1z"
    out = shape(d, PAPER, PAPER_EDGE)
    out += shape(f"M{f(x + w - fold)} {f(y)}v{f(fold - 1)}a1 1 0 0 0 1 1h{f(fold - 1)}", "#E3EAEE", PAPER_EDGE)
    if lines:
        top = y + fold + 3
        for i in range(4):
            yy = top + i * 3
            if yy > y + h - 2.5:
                break
            ln = w - 6 if i % 2 == 0 else w - 8
            out += stroke(f"M{f(x + 3)} {f(yy)}h{f(ln)}", LINE, 1.5)
    return out


def folder(open_=False):
    back = "M2 6a1.5 1.5 0 0 1 1.5-1.5h5.2l2.2 2.2h9.6A1.5 1.5 0 0 1 22 8.2v10.3a1.5 1.5 0 0 1-1.5 1.5h-17A1.5 1.5 0 0 1 2 18.5z"
    out = shape(back, FOLDER, FOLDER_DARK)
    if open_:
        out += shape("M5.3 10.5h17a.9.9 0 0 1 .85 1.2l-2.6 7.3a1.5 1.5 0 0 1-1.4 1H3.4a.9.9 0 0 1-.85-1.2l1.35-7.3a1.5 1.5 0 0 1 1.4-1z",
                     FOLDER_LIGHT, FOLDER_DARK)
    else:
        out += shape("M2 10h20v8.5a1.5 1.5 0 0 1-1.5 1.5h-17A1.5 1.5 0 0 1 2 18.5z", FOLDER_LIGHT, FOLDER_DARK)
    return out


def table_sheet():
    out = rect(2.5, 3.5, 19, 17, PAPER, PAPER_EDGE, 1.5)
    out += shape("M4 3.5h16a1.5 1.5 0 0 1 1.5 1.5v3h-19v-3A1.5 1.5 0 0 1 4 3.5z", BLUE, BLUE_DARK)
    for yy in (11.5, 14.5, 17.5):
        out += stroke(f"M5 {f(yy)}h2.5M10 {f(yy)}h9", LINE, 1.5)
    return out


def bubble(color, edge):
    d = "M4.5 3.5h15a2 2 0 0 1 2 2v9a2 2 0 0 1-2 2h-8.3l-4.4 4v-4H4.5a2 2 0 0 1-2-2v-9a2 2 0 0 1 2-2z"
    return shape(d, color, edge)


def bubble_mark(color, edge, mark):
    # The mark is drawn for a 24 box centred on 12,12; the bubble's body centres on 12,10.
    return bubble(color, edge) + group(mark, 2.4, 1.1, 0.8)


def bubble_lines():
    return stroke("M6.5 8h11M6.5 11.5h7", PAPER, 1.8)


def clipboard():
    out = rect(4.5, 3.5, 15, 18.5, BOARD, BOARD_DARK, 1.6)
    out += rect(6.8, 6.5, 10.4, 13.2, PAPER, None, 0.6)
    out += rect(8.5, 2, 7, 3.8, GREY, INK, 1.1, 1.1)
    return out


def sheets():
    out = rect(8, 2.5, 12.5, 15, PAPER, PAPER_EDGE, 1.2)
    out += rect(3.5, 6.5, 12.5, 15, PAPER, PAPER_EDGE, 1.2)
    for yy in (10.5, 13.5, 16.5):
        out += stroke(f"M6.5 {f(yy)}h{6.5 if yy != 13.5 else 4.5}", LINE, 1.5)
    return out


def floppy():
    out = shape("M4.5 3h12.3L21 7.2v12.3a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 19.5v-15A1.5 1.5 0 0 1 4.5 3z", BLUE, BLUE_DARK)
    out += rect(7, 3, 9, 6, BLUE_LIGHT, None, 0.5)
    out += rect(12.6, 4.1, 2, 3.6, BLUE_DARK, None, 0.4)
    out += rect(6, 12.5, 12, 8.5, PAPER, None, 0.8)
    out += stroke("M8.5 15.5h7M8.5 18h5", LINE, 1.3)
    return out


def arrow_head(x, y, angle, size=3.6):
    # A filled triangle with its tip at x, y pointing along angle (radians, y grows down).
    bx, by = x - size * math.cos(angle), y - size * math.sin(angle)
    px, py = -math.sin(angle) * size * 0.62, math.cos(angle) * size * 0.62
    return f"M{f(x)} {f(y)}L{f(bx + px)} {f(by + py)}L{f(bx - px)} {f(by - py)}z"


def arc_arrow(cx, cy, r, start_deg, end_deg, color, width=2.2, head=3.8):
    # Clockwise on screen from start to end (degrees, 0 = right, 90 = down).
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    # Stop the line short of the tip so the head keeps its point.
    back = head * 0.7 / r
    xe, ye = cx + r * math.cos(a1 - back), cy + r * math.sin(a1 - back)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    large = 1 if (end_deg - start_deg) % 360 > 180 else 0
    out = stroke(f"M{f(x0)} {f(y0)}A{f(r)} {f(r)} 0 {large} 1 {f(xe)} {f(ye)}", color, width)
    tangent = a1 + math.pi / 2 - back / 2
    hx, hy = x1 + math.cos(tangent) * head * 0.25, y1 + math.sin(tangent) * head * 0.25
    out += shape(arrow_head(hx, hy, tangent, head), color)
    return out


def gear(cx, cy, teeth=8, r_out=10, r_in=7.6, hole=3.2):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for da, r in ((-0.30, r_in), (-0.17, r_out), (0.17, r_out), (0.30, r_in)):
            pts.append((cx + r * math.cos(a + da * step * 1.6), cy + r * math.sin(a + da * step * 1.6)))
    d = "M" + "L".join(f"{f(x)} {f(y)}" for x, y in pts) + "z"
    # The hole as a second sub-path, wound the other way.
    d += f"M{f(cx + hole)} {f(cy)}a{f(hole)} {f(hole)} 0 1 0 {f(-2 * hole)} 0a{f(hole)} {f(hole)} 0 1 0 {f(2 * hole)} 0z"
    return f'<path d="{d}" fill="{GREY_DARK}" fill-rule="evenodd" stroke="{INK}" stroke-width="1.1" stroke-linejoin="round"/>\n'


def scales():
    out = stroke("M12 4.5v14.5M8 19.8h8M3.5 7.5h17", INK, 1.8)
    out += circle(12, 4.2, 1.4, INK)
    for x in (4.8, 19.2):
        out += stroke(f"M{f(x)} 7.5l-2.8 6.5M{f(x)} 7.5l2.8 6.5", INK, 1.1)
        out += shape(f"M{f(x - 3.4)} 14h6.8a3.4 3.4 0 0 1-6.8 0z", BLUE, BLUE_DARK, 1.0)
    return out


def small_doc(x, y, dashed=False):
    if dashed:
        return rect(x, y, 8, 11, "none", BLUE_DARK, 1, 1.3, "2 1.6")
    out = rect(x, y, 8, 11, PAPER, PAPER_EDGE, 1)
    out += stroke(f"M{f(x + 2)} {f(y + 3.5)}h4M{f(x + 2)} {f(y + 6)}h3M{f(x + 2)} {f(y + 8.5)}h4", LINE, 1.3)
    return out


def globe():
    out = circle(12, 12, 9.5, "#5BA3E6", BLUE_DARK, 1.3)
    out += stroke("M12 2.5c-3.3 2.6-3.3 16.4 0 19M12 2.5c3.3 2.6 3.3 16.4 0 19M2.5 12h19M4 7.2h16M4 16.8h16", PAPER, 1.2)
    return out


def clock_badge():
    inner = (circle(12, 12, 11.5, PAPER) + circle(12, 12, 9.8, PAPER, INK, 1.8)
             + stroke("M12 6.5V12l3.8 2.4", BLUE, 2.2))
    return group(inner, 11.5, 11.5, 0.52)


def text_box():
    out = rect(2, 3.5, 19, 15, PAPER, PAPER_EDGE, 1.5)
    out += stroke("M5 7.5h11M5 10.5h7", LINE, 1.5)
    out += stroke("M5 13.5h4", LINE, 1.5)
    out += stroke("M10.5 12v3.8", INK, 1.3)
    return out


ICONS = {}


def icon(name):
    def deco(fn):
        ICONS[name] = fn
        return fn
    return deco


@icon("add-files")
def _():
    return paper() + badge(GREEN, GREEN_DARK, mark_plus())


@icon("add-folder")
def _():
    return folder() + badge(GREEN, GREEN_DARK, mark_plus())


@icon("hash-text")
def _():
    return text_box() + badge(BLUE, BLUE_DARK, mark_hash())


@icon("view-log")
def _():
    return table_sheet()


@icon("save-log")
def _():
    return table_sheet() + group(circle(12, 12, 11.5, PAPER) + group(floppy(), 2.4, 2.4, 0.8), 11.5, 11.5, 0.52)


@icon("clear-log")
def _():
    return table_sheet() + badge(RED, RED_DARK, mark_cross())


@icon("skip")
def _():
    return (shape("M4.5 5.2a1 1 0 0 1 1.55-.83l9.5 6.8a1 1 0 0 1 0 1.66l-9.5 6.8a1 1 0 0 1-1.55-.83z", BLUE, BLUE_DARK)
            + rect(16.5, 4.5, 3.2, 15, BLUE, BLUE_DARK, 0.8))


@icon("cancel")
def _():
    return rect(4, 4, 16, 16, RED, RED_DARK, 2.5) + rect(8.5, 8.5, 7, 7, PAPER, None, 0.8)


@icon("settings")
def _():
    return gear(12, 12)


@icon("exit")
def _():
    return (stroke("M13 3.5H5.5a1.5 1.5 0 0 0-1.5 1.5v14a1.5 1.5 0 0 0 1.5 1.5H13", INK, 2.0)
            + stroke("M9.5 12h10", RED, 2.4) + shape(arrow_head(22, 12, 0, 5.2), RED))


@icon("rehash")
def _():
    return arc_arrow(12, 12, 7.5, 200, 340, BLUE) + arc_arrow(12, 12, 7.5, 20, 160, BLUE)


@icon("copy")
def _():
    return sheets()


@icon("compare")
def _():
    return scales()


@icon("select")
def _():
    return circle(12, 12, 8.5, PAPER, BLUE_DARK, 1.8) + circle(12, 12, 4.2, BLUE)


def check_rows(checked):
    out = ""
    for y in (3, 9.5, 16):
        if checked:
            out += rect(3, y, 5.5, 5.5, BLUE, BLUE_DARK, 1.2, 1.0)
            out += group(mark_check(PAPER, 3.2), 3 - 1.0, y - 1.0, 0.31)
        else:
            out += rect(3, y, 5.5, 5.5, PAPER, INK, 1.2, 1.2)
        out += stroke(f"M11.5 {f(y + 2.75)}h9", LINE if not checked else INK, 1.7)
    return out


@icon("select-all")
def _():
    return check_rows(True)


@icon("select-none")
def _():
    return check_rows(False)


@icon("toggle-messages")
def _():
    return bubble(BLUE, BLUE_DARK) + bubble_lines()


@icon("copy-messages")
def _():
    small = group(bubble(BLUE, BLUE_DARK) + bubble_lines(), 0, 0, 0.7)
    docs = rect(12.5, 9.5, 8, 10, PAPER, PAPER_EDGE, 1) + rect(10, 12, 8, 10, PAPER, PAPER_EDGE, 1)
    docs += stroke("M12 15.5h4M12 18.5h3", LINE, 1.3)
    return small + docs


@icon("clear-messages")
def _():
    return bubble(BLUE, BLUE_DARK) + bubble_lines() + badge(RED, RED_DARK, mark_cross())


@icon("export")
def _():
    return clipboard() + badge(GREEN, GREEN_DARK, stroke("M6.8 12h9M12.8 7.8l4.2 4.2-4.2 4.2", PAPER, 2.6))


@icon("compare-next")
def _():
    return (small_doc(1.5, 3) + small_doc(14.5, 10, dashed=True)
            + stroke("M6 16c0 3 3 4 7 3.5", BLUE, 1.8) + shape(arrow_head(14.2, 19.3, -0.12, 3.4), BLUE))


@icon("compare-two")
def _():
    return (small_doc(1, 6.5) + small_doc(15, 6.5) + stroke("M10.6 10.6h2.8M10.6 13.8h2.8", BLUE, 1.6))


@icon("help")
def _():
    return disc(BLUE, BLUE_DARK, mark_question())


@icon("forum")
def _():
    back = group(bubble(GREEN, GREEN_DARK), 24, 0, 1) if False else ""
    second = ('<g transform="translate(24,1) scale(-0.62,0.62)">\n' + bubble(GREEN, GREEN_DARK) + "</g>\n")
    first = group(bubble(BLUE, BLUE_DARK) + bubble_lines(), 0, 6, 0.72)
    return back + second + first


@icon("history")
def _():
    return paper(3, 1.5) + clock_badge()


@icon("copyrights")
def _():
    inner = circle(12, 12, 11.5, PAPER) + circle(12, 12, 9.8, INK, INK, 1.2) + mark_copyright()
    return paper(3, 1.5) + group(inner, 11.5, 11.5, 0.52)


@icon("about")
def _():
    return disc(BLUE, BLUE_DARK, mark_info())


@icon("idle")
def _():
    return circle(12, 12, 8.5, GREY, GREY_DARK, 1.3) + stroke("M8.5 12h7", PAPER, 2.4)


@icon("busy")
def _():
    return circle(12, 12, 10, BLUE, BLUE_DARK, 1.2) + arc_arrow(12, 12, 5.3, -80, 200, PAPER, 2.2, 3.6)


@icon("messages-ok")
def _():
    return bubble_mark(GREEN, GREEN_DARK, mark_check())


@icon("messages-warning")
def _():
    return bubble_mark(AMBER, AMBER_DARK, mark_exclamation(INK))


@icon("messages-error")
def _():
    return bubble_mark(RED, RED_DARK, mark_cross())


@icon("copy-to-clipboard")
def _():
    return clipboard() + stroke("M9 10.5h6M9 13.5h6M9 16.5h4", LINE, 1.5)


@icon("match")
def _():
    return disc(GREEN, GREEN_DARK, mark_check())


@icon("mismatch")
def _():
    return disc(RED, RED_DARK, mark_cross())


@icon("browse")
def _():
    return folder(open_=True)


@icon("save")
def _():
    return floppy()


@icon("cancel-button")
def _():
    return mark_cross(RED, 3.0)


@icon("language")
def _():
    return globe()


@icon("digestor")
def _():
    out = rect(1.5, 1.5, 21, 21, BLUE, BLUE_DARK, 4.5, 1.0)
    out += shape("M7 4.5h7.2l4.3 4.3v10.2a.8.8 0 0 1-.8.8H7a.8.8 0 0 1-.8-.8V5.3a.8.8 0 0 1 .8-.8z", PAPER, BLUE_DARK, 0.8)
    out += shape("M14.2 4.5v3.5a.8.8 0 0 0 .8.8h3.5", "#C9DCF2", BLUE_DARK, 0.8)
    out += group(mark_hash(BLUE_DARK, 3.1), 4.9, 6.3, 0.62)
    return out


# On a dark palette the ink of line drawings would vanish: those pictures get a variant in
# icons-dark/ drawn with a light ink. Ink on white paper or on a coloured badge stays dark.
DARK_INK = "#CFD8DC"
DARK_KEEPS_INK = {"messages-warning", "hash-text", "copyrights", "history"}


def dark_variants():
    global INK
    light_ink = INK
    INK = DARK_INK
    try:
        return {n: svg(fn()) for n, fn in ICONS.items() if n not in DARK_KEEPS_INK}
    finally:
        INK = light_ink


def main():
    base = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(base, "icons")
    dark_dir = os.path.join(base, "icons-dark")
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(dark_dir, exist_ok=True)
    light = {}
    for name, fn in ICONS.items():
        light[name] = svg(fn())
        with open(os.path.join(out_dir, name + ".svg"), "w", newline="\n") as fh:
            fh.write(light[name])
    dark = {n: text for n, text in dark_variants().items() if text != light[n]}
    for old in os.listdir(dark_dir):
        os.remove(os.path.join(dark_dir, old))
    for name, text in dark.items():
        with open(os.path.join(dark_dir, name + ".svg"), "w", newline="\n") as fh:
            fh.write(text)
    qrc = ['<!DOCTYPE RCC><RCC version="1.0">', "<qresource>"]
    qrc += [f'  <file alias="icons/{n}.svg">icons/{n}.svg</file>' for n in sorted(ICONS)]
    qrc += [f'  <file alias="icons-dark/{n}.svg">icons-dark/{n}.svg</file>' for n in sorted(dark)]
    qrc += ["</qresource>", "</RCC>", ""]
    with open(os.path.join(os.path.dirname(out_dir), "digestor.qrc"), "w", newline="\n") as fh:
        fh.write("\n".join(qrc))
    print(f"{len(ICONS)} icons, {len(dark)} of them with a dark variant", file=sys.stderr)


if __name__ == "__main__":
    main()
