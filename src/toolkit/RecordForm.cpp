#include "toolkit/RecordForm.h"

#include "store/MessagePresenter.h"
#include "store/RecordContext.h"
#include "store/Tables.h"
#include "toolkit/DialogButtons.h"
#include "toolkit/FieldEditor.h"
#include "toolkit/WindowPositions.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace toolkit {

namespace {

// The icon and the buttons a window manager puts beside a caption, each about a title bar high.
constexpr int TitleBarButtons = 5;

QString text(const char *s)
{
    return QString::fromLatin1(s);
}

// The prompt as a message names the field: without its mnemonic and colon.
QString fieldName(const FieldDecl &f)
{
    QString name = text(f.prompt).remove(u'&');
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

} // namespace

store::Response RecordForm::run(const FormDecl &decl, store::RecordContext &ctx, QWidget *parent)
{
    RecordForm form(decl, ctx, parent);
    store::FormController &controller = form.m_controller;
    if (!controller.open())
        return ctx.response;
    form.load(ctx.record(decl.table));
    // The keyboard starts in the first field, never on a button a typed blank would press.
    if (!form.m_editors.empty())
        form.m_editors.front()->focusWidget()->setFocus();
    form.exec();
    return ctx.response;
}

RecordForm::RecordForm(const FormDecl &decl, store::RecordContext &ctx, QWidget *parent)
    : QDialog(parent), m_decl(decl), m_ctx(ctx), m_controller(ctx, decl.table)
{
    setObjectName(text(decl.procedure));
    switch (m_controller.request()) {
    case store::Request::Insert:
        setWindowTitle(text(decl.insertCaption));
        break;
    case store::Request::Change:
        setWindowTitle(text(decl.changeCaption));
        break;
    default:
        setWindowTitle(text(decl.caption));
        break;
    }
    build();
    WindowPositions(ctx.store().folder()).restore(this, text(decl.procedure), false);
}

RecordForm::~RecordForm() = default;

void RecordForm::build()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    const store::TableDef &def = store::tableDef(m_decl.table);
    for (const FieldDecl &f : m_decl.fields) {
        auto *editor = new FieldEditor(f, def, this);
        if (editor->label())
            form->addRow(editor->label(), editor->widget());
        else
            form->addRow(editor->widget());
        m_editors.push_back(editor);
        if (def.formRecall) {
            auto *recall = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Apostrophe),
                                         editor->widget(), nullptr, nullptr, Qt::WidgetShortcut);
            connect(recall, &QShortcut::activated, this,
                    [this, editor] { recallUserValue(*editor); });
        }
    }
    auto *tabs = new QTabWidget;
    tabs->addTab(page, text(m_decl.tab));

    QDialogButtonBox *buttons = okCancelButtons(this, text(m_decl.okText));

    // A small form would have its caption cut short in the title bar, beside the window
    // manager's icon and buttons.
    QFont titleFont = font();
    titleFont.setBold(true);
    tabs->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(windowTitle()) +
                          TitleBarButtons * style()->pixelMetric(QStyle::PM_TitleBarHeight));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void RecordForm::load(const store::Record &from)
{
    for (FieldEditor *editor : m_editors)
        editor->load(from);
}

bool RecordForm::validate()
{
    store::Record &rec = m_ctx.record(m_decl.table);
    for (FieldEditor *editor : m_editors) {
        QString problem = editor->take(rec);
        if (problem.isEmpty() && editor->decl().required && rec.isBlank(editor->field()))
            problem = QStringLiteral("%1 must be filled in.").arg(fieldName(editor->decl()));
        if (!problem.isEmpty())
            return refuse(*editor, problem);
    }
    // A record blank in every key field the form edits would vanish from the lists, whose keys
    // leave blank records out.
    FieldEditor *firstKeyField = nullptr;
    const store::TableDef &def = store::tableDef(m_decl.table);
    for (FieldEditor *editor : m_editors) {
        if (!def.isKeyField(editor->field()))
            continue;
        if (!rec.isBlank(editor->field()))
            return true;
        if (!firstKeyField)
            firstKeyField = editor;
    }
    return !firstKeyField ||
           refuse(*firstKeyField,
                  QStringLiteral("%1 must be filled in.").arg(fieldName(firstKeyField->decl())));
}

bool RecordForm::refuse(FieldEditor &editor, const QString &problem)
{
    m_ctx.messages().notify(QStringLiteral("Invalid Entry"), problem);
    editor.focusWidget()->setFocus();
    return false;
}

void RecordForm::recallUserValue(FieldEditor &editor)
{
    if (const std::optional<store::Record> &mine = m_ctx.userValues(m_decl.table))
        editor.load(*mine);
}

void RecordForm::savePosition()
{
    WindowPositions(m_ctx.store().folder()).save(this, text(m_decl.procedure));
}

void RecordForm::accept()
{
    if (!validate())
        return;
    if (!m_controller.accept()) {
        // Another station's values, if that is why the save stopped, are shown now.
        load(m_ctx.record(m_decl.table));
        return;
    }
    savePosition();
    QDialog::accept();
}

void RecordForm::reject()
{
    m_controller.cancel();
    savePosition();
    QDialog::reject();
}

} // namespace toolkit
