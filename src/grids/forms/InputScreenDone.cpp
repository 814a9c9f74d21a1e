#include "InputScreenDone.h"

#include "input/SectionStatus.h"
#include "input/forms/InputProgram.h"
#include "input/forms/InputWidgets.h"
#include "input/forms/frmVuruzavu.h"

#include <array>

namespace zovek {

void inputScreenDone(InputProgram &program, const std::string &label)
{
    static constexpr std::array groups{InputGroup::General, InputGroup::Lines,  InputGroup::Seismic,
                                       InputGroup::Radius,  InputGroup::Soil,   InputGroup::Water,
                                       InputGroup::Search,  InputGroup::Force,  InputGroup::Noncircular,
                                       InputGroup::ThreeD,  InputGroup::Reliability};
    for (InputGroup g : groups)
        if (label == statusLabelName(g))
            setDone(program.inputScreen().statusLabel(g));
}

} // namespace zovek
