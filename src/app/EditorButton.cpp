#include "app/Application.h"
#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "editor/frmEditor.h"

#include <QPushButton>

namespace zovek {

// "&EDITOR" opens the editor on the chosen folder and file; an open editor is only shown again
// and keeps its file and text.
void Application::wireEditor()
{
    frmZOVEK *m = m_main.get();
    m_forms->editor.setFactory([this, m] {
        return new frmEditor(m_ctx, m_state, *m, [this]() -> Printer & { return *m_printer; });
    });
    m->cmdEdit->setEnabled(true);
    QObject::connect(m->cmdEdit, &QPushButton::clicked, m, [this, m] {
        if (!m->updateFolderHistory())
            return;
        m_state.DataFile = m->chosenDataFile();
        if (!m_forms->editor.isLoaded())
            m_forms->editor.load()->Form_Load();
        frmEditor *editor = m_forms->editor.form();
        editor->show();
        editor->raise();
        editor->activateWindow();
    });
}

} // namespace zovek
