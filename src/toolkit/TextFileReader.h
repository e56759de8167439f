#pragma once

#include "toolkit/TextLines.h"

#include <QFile>

namespace toolkit {

// Reads a text file into lines a part at a time, so a viewer can show the first lines while
// the rest loads. Other programs may go on writing the file: what is read is the file as long
// as it was when opened. Line ends are LF or CR LF.
class TextFileReader final {
public:
    TextFileReader(const QString &path, TextLines &lines);

    // False, with the reason in errorString(), when the file cannot be read.
    bool open();
    QString errorString() const { return m_file.errorString(); }
    qint64 size() const { return m_size; }

    // Reads whole lines until at least `bytes` bytes were read or the file ends; returns the
    // bytes read so far in all.
    qint64 readSome(qint64 bytes);
    bool atEnd() const { return m_read >= m_size; }

private:
    QFile m_file;
    TextLines &m_lines;
    qint64 m_size = 0;
    qint64 m_read = 0;
    QByteArray m_pending; // a line begun in the last block read
};

} // namespace toolkit
