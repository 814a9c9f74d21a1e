#pragma once

#include "AppFixture.h"

#include "app/ApplicationForms.h"
#include "app/frmZOVEK.h"
#include "input/Problem.h"
#include "input/forms/InputProgram.h"
#include "input/forms/frmVuruzavu.h"

#include <QPushButton>

namespace zovek {

// The program started on one remembered data folder, with the input screen opened from the
// main screen's button.
struct InputScreenSession
{
    AppFixture fx;
    QString folder;
    frmZOVEK *m = nullptr;

    explicit InputScreenSession(const QString &folderName = QStringLiteral("DATA"))
    {
        folder = fx.makeFolder(folderName);
        fx.writeDataPath({folder});
        m = fx.start();
        m->cmdVuruzavu->click();
    }
    frmVuruzavu *screen() { return fx.app().forms().input.form(); }
    InputProgram &program() { return *fx.app().forms().inputProgram; }
    Problem &problem() { return fx.app().problem(); }
    ProgramState &state() { return fx.app().state(); }
};

} // namespace zovek
