#pragma once

#include <QColor>

namespace toolkit {

// The contrast of two colours as the web's accessibility guidelines measure it: 1 (none) to
// 21 (black on white).
double contrast(const QColor &a, const QColor &b);

// A text colour of a list's own (grey for what is done, say), moved toward `fallback` (the
// scheme's own text colour for that background) just as far as it takes to be read on
// `background`: a light or dark scheme, or a highlighted row, never hides it.
QColor readableOn(const QColor &text, const QColor &background, const QColor &fallback);

} // namespace toolkit
