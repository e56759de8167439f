#pragma once

#include "toolkit/TextLines.h"

#include <QString>

#include <functional>

namespace toolkit {

struct TextQuery {
    QString text; // trailing blanks do not count
    bool wholeWord = false;
    bool matchCase = false;
    bool down = true;
};

// Whether a line holds the query's text. Only the first occurrence in a line counts: with
// "whole word" it must have a blank (or the line's edge) on both sides, else the line does not
// match even if a later occurrence would.
class LineMatcher final {
public:
    explicit LineMatcher(const TextQuery &query);
    bool matches(const TextLines &lines, qsizetype row) const;

private:
    bool matchesBytes(QByteArrayView line) const;
    // The line in upper case unless the case must match.
    bool matchesText(const QString &line) const;

    QString m_text;     // upper case unless the case must match
    QByteArray m_ascii; // the same as bytes, when plain ASCII
    bool m_wholeWord;
    bool m_matchCase;
    std::function<const char *(const char *, const char *)> m_find; // the first occurrence
    mutable QString m_line; // the line being compared, when it is not plain ASCII
};

// The next line after `from` in the query's direction that matches; -1 when the search reaches
// the end (down) or the beginning (up) first. A `from` of -1 going down, or of the line count
// going up, examines every line.
qsizetype findLine(const TextLines &lines, const TextQuery &query, qsizetype from);

} // namespace toolkit
