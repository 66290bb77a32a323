"""Words and digits drawn as pictures, in the styles of the manifest."""
from resgen import text as textlib
from resgen.recipes import recipe


@recipe
def words(w, h, text, locale, style, shift=None):
    """A text picture: as tall as the frame, as wide as its words (at most the frame's width)."""
    dx, dy = (shift or {}).get(locale, (0, 0))
    return textlib.render(text, locale, w, h, style, (dx, dy))


words.free_width = True


@recipe
def glyph(w, h, char, style, locale="en"):
    """One character of a digit label."""
    return textlib.render_glyph(char, locale, w, h, style)
