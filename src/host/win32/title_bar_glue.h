#pragma once

class QWindow;

// Applies the title-bar theme to the window now and again whenever Windows' colours change.
void followWindowsTitleBarTheme(QWindow &window);
