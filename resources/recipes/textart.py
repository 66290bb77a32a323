"""Words and digits drawn as pictures, in the styles of the manifest."""
from palette import INK, candy
from PIL import Image

from resgen import text as textlib
from resgen.draw import Canvas
from resgen.recipes import recipe


def _shift(shift, locale):
    return tuple((shift or {}).get(locale, (0, 0)))


@recipe
def words(w, h, text, locale, style, shift=None, size_cap=None):
    """A text picture: as tall as the frame, as wide as its words (at most the frame's width)."""
    return textlib.render(text, locale, w, h, style, _shift(shift, locale), size_cap)


words.free_width = True
words.letter_size = lambda w, h, text, locale, style, shift=None: textlib.fitted_size(
    text, locale, w, h, style, _shift(shift, locale))


@recipe
def words_on_pill(w, h, text, locale, style, colour="#ef4f6a"):
    """Words on a small candy pill filling the frame: a label laid on a button."""
    c = Canvas(w, h)
    pill = c.shape().rect((3, 2, w - 3, h - 5), r=(h - 7) / 2)
    candy(c, pill, colour, depth=2, rim=2, rim_colour=INK, shine=0.3)
    img = textlib.render(text, locale, w - 16, h - 9, style)
    c.paste(img, (w - img.width) / 2, (h - 3 - img.height) / 2)
    return c.result()


@recipe
def glyph(w, h, char, style, locale="en", digit_w=None, raise_by=0):
    """One character of a digit label; a narrow one (a comma) gives the digits' width as digit_w.
    raise_by draws the character that much above the frame's middle, for a label the game places
    lower than the words it belongs to."""
    if not raise_by:
        return textlib.render_glyph(char, locale, w, h, style, ref_w=digit_w)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(textlib.render_glyph(char, locale, w, h - 2 * raise_by, style, ref_w=digit_w), (0, 0))
    return out
