#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>
#include <string>

namespace zovek {

// What the main screen hands the engine besides its one argument. It goes through the engine's
// environment, so that the command line stays the data folder and base name alone; an engine
// started in another way finds neither and behaves as it always did.

// Where the main screen stands, so that the engine's window opens beside it rather than over it.
inline constexpr char kMainScreenPlace[] = "ZOVEK_MAIN_SCREEN";
// The engine's descriptor of its claim on the data file (see DataFileClaim).
inline constexpr char kEngineClaim[] = "ZOVEK_ENGINE_CLAIM";

// A window's frame in screen pixels and the frame's margins around the window's own area.
struct WindowPlace
{
    QRect frame;
    QMargins margins;
};
// "left,top,width,height,marginLeft,marginTop,marginRight,marginBottom", in whole pixels.
QString placeText(const WindowPlace &place);
// The place that text gives; none when it is not eight whole numbers or the frame is empty.
std::optional<WindowPlace> readPlace(const QString &text);

// The frame of a window beside other's frame, inside available (a screen's area without its
// panels): on the first side, in the order right, left, below, above, where the preferred frame
// fits whole, else on the first where it fits made smaller. A side narrower or lower than minimum
// is no side; with none the result is empty and the window goes where it would have gone. Right
// and left come first: where a frame is not known yet, what is missing is mostly its caption.
QRect besideWindow(const QRect &available, const QRect &other, const QSize &preferred, const QSize &minimum);

// An engine's claim on the data file it runs on: a lock on the data file itself, taken by the main
// screen before the engine starts and inherited by it, so that a second start on the same file
// finds it taken even before the first engine has shown its window. The engine holds it alone
// while it runs, shares it once its run has ended while its window stays open, and gives it up
// when it exits.
class DataFileClaim
{
public:
    // Running: an engine runs on the file. Shown: an engine's run has ended, its window is open.
    // Unknown: the file cannot be opened or locked (the engine then says what it finds there).
    enum class State { Claimed, Running, Shown, Unknown };

    explicit DataFileClaim(const std::string &dataFile);
    ~DataFileClaim();
    DataFileClaim(const DataFileClaim &) = delete;
    DataFileClaim &operator=(const DataFileClaim &) = delete;

    State state() const { return m_state; }
    // The descriptor a started program inherits while this object lives; -1 unless Claimed.
    int descriptor() const { return m_fd; }
    // What the engine finds in kEngineClaim.
    QString variable() const;

private:
    State m_state = State::Unknown;
    int m_fd = -1;
};

// The engine's side of the claim that kEngineClaim names: shared once its run has ended, so that
// the main screen tells a finished run from one that goes on, and given up with its window.
void shareInheritedClaim();
void releaseInheritedClaim();

} // namespace zovek
