#pragma once
// The program's own icon, shipped inside the program: the windows carry it rather than the
// toolkit's logo.
class QIcon;

namespace vordan::forms {

QIcon programIcon();
// Makes it the application's window icon, so every window without an icon of its own (the
// main frame's child windows included) carries it. Called once the application exists.
void setProgramIcon();

}  // namespace vordan::forms
