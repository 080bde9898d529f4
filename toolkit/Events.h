#pragma once

#include "toolkit/Object.h"

#include <functional>

// The vocabulary of input and event handlers that controls and the game's objects share.

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16,
                             ssMiddle = 32, ssDouble = 64;

enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

using TNotifyEvent = std::function<void(TObject* sender)>;
using TDragOverEvent =
    std::function<void(TObject* sender, TObject* source, int x, int y, TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// A mouse message as a control's message filter sees it; the point is in the control's
// client coordinates, as 16-bit signed values.
struct TMouseMessage {
    enum Kind {
        LButtonDown, LButtonUp, LButtonDblClk,
        RButtonDown, RButtonUp, RButtonDblClk,
        MButtonDown, MButtonUp,
        MouseMove,
    };
    Kind Msg;
    short XPos;
    short YPos;
    TShiftState Keys;
};
