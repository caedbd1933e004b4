#pragma once

// The program icon; the window class loads it by this number.
#define IDI_APP_ICON 101
