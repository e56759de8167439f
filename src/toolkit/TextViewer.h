#pragma once

#include "toolkit/TextSearch.h"

#include <QWidget>

class QListView;
class QMdiArea;
class QPushButton;

namespace store {
class Store;
}

namespace toolkit {

class TextLinesModel;

struct TextViewerDecl {
    const char *procedure; // the window's name: where its position is kept
    const char *caption;
    // A file that cannot be opened is told with the system's error code too, not only named.
    bool tellErrorCode = true;
};

// A text file shown read-only, a line per row in a fixed-pitch font, with search and
// printing: the event log, the list of key names. The file is read once, when the window
// opens, in a progress window that can be cancelled (the lines read so far stay).
class TextViewer final : public QWidget {
    Q_OBJECT

public:
    // Bytes read per tick of the progress window.
    static constexpr int BytesPerTick = 20000;

    TextViewer(const TextViewerDecl &decl, const QString &path, store::Store &store,
               QWidget *parent = nullptr);

    // Reads the file; called once the window is shown, so its first lines show while the
    // rest loads.
    void load();
    // Searches once with this query, as the search window's "Find" does.
    void find(const TextQuery &query);
    // One more step of the last search ("Find Next").
    void findNext();

    const TextLinesModel &model() const { return *m_model; }
    int currentRow() const;
    void setCurrentRow(int row);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void askAndFind();
    void print();
    void setLoaded(bool usable);
    QString fileName() const;

    TextViewerDecl m_decl;
    QString m_path;
    store::Store &m_store;
    TextLinesModel *m_model;
    QListView *m_list;
    QPushButton *m_print;
    QPushButton *m_find;
    QPushButton *m_findNext;
    TextQuery m_query;
};

// Opens the viewer as a window of the frame's area and loads the file. Without an area it is a
// window of its own, owned by `owner` when given (a modal form it must stay usable over).
TextViewer *showTextViewer(const TextViewerDecl &decl, const QString &path, store::Store &store,
                           QMdiArea *area, QWidget *owner = nullptr);

} // namespace toolkit
