#pragma once

class QWidget;

// A form's column on a wide window: the form keeps to a width a line of fields reads well at,
// centred, and fills a narrower window.
namespace FormColumn {

inline constexpr int widest = 720;

// Takes ownership of `form` and returns the widget to scroll in its place.
QWidget *centred(QWidget *form);

} // namespace FormColumn
