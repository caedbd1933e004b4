.pragma library

// The outlines by name, one table for every icon of the engine: a table
// written into the component itself would be built again for each icon made.
var paths = {
    "home": "M3 11 L12 3 L21 11 M5 9.5 L5 21 L10 21 L10 15 L14 15 L14 21 L19 21 L19 9.5",
    "live": "M3 8 L21 8 L21 20 L3 20 Z M8 3 L12 8 L16 3 M7 12 L7 16",
    "movie": "M3 9 L21 9 L21 20 L3 20 Z M3 9 L4.5 4 L20 4 L21 9 M9 4 L7.5 9 M14.5 4 L13 9",
    "tv": "M3 5 L21 5 L21 17 L3 17 Z M8 21 L16 21 M12 17 L12 21",
    "star": "M12 3 L14.8 8.8 L21 9.6 L16.5 14 L17.6 20.2 L12 17.3 L6.4 20.2 L7.5 14 L3 9.6 L9.2 8.8 Z",
    "settings": "M17 12 A5 5 0 1 1 7 12 A5 5 0 1 1 17 12 M14 12 A2 2 0 1 1 10 12 A2 2 0 1 1 14 12 "
    + "M12 2 L12 5 M12 19 L12 22 M2 12 L5 12 M19 12 L22 12 M4.9 4.9 L7 7 M17 17 L19.1 19.1 "
    + "M4.9 19.1 L7 17 M17 7 L19.1 4.9",
    "refresh": "M20 12 A8 8 0 1 1 17.7 6.3 M20 3 L20 8 L15 8",
    "error": "M21 12 A9 9 0 1 1 3 12 A9 9 0 1 1 21 12 M12 7 L12 13 M12 16.5 L12 17",
    "timer": "M20 13 A8 8 0 1 1 4 13 A8 8 0 1 1 20 13 M12 9 L12 13 L15 15 M9 2 L15 2",
    "timerOff": "M20 13 A8 8 0 1 1 4 13 A8 8 0 1 1 20 13 M9 2 L15 2 M3 3 L21 21",
    "check": "M4 12.5 L9.5 18 L20 6",
    "close": "M5 5 L19 19 M19 5 L5 19",
    "apps": "M4 4 L10 4 L10 10 L4 10 Z M14 4 L20 4 L20 10 L14 10 Z M4 14 L10 14 L10 20 L4 20 Z M14 14 L20 14 L20 20 L14 20 Z",
    "card": "M2 5 L22 5 L22 19 L2 19 Z M2 9.5 L22 9.5 M5 15 L10 15",
    "account": "M16 8 A4 4 0 1 1 8 8 A4 4 0 1 1 16 8 M4 21 A8 6 0 0 1 20 21",
    "logout": "M10 4 L4 4 L4 20 L10 20 M15 7 L20 12 L15 17 M20 12 L9 12",
    "eye": "M2 12 Q12 3 22 12 Q12 21 2 12 Z M15 12 A3 3 0 1 1 9 12 A3 3 0 1 1 15 12",
    "eyeOff": "M2 12 Q12 3 22 12 Q12 21 2 12 Z M15 12 A3 3 0 1 1 9 12 A3 3 0 1 1 15 12 M4 4 L20 20",
    "chip": "M7 7 L17 7 L17 17 L7 17 Z M10 10 L14 10 L14 14 L10 14 Z M10 3 L10 7 M14 3 L14 7 M10 17 L10 21 "
    + "M14 17 L14 21 M3 10 L7 10 M3 14 L7 14 M17 10 L21 10 M17 14 L21 14",
    "language": "M21 12 A9 9 0 1 1 3 12 A9 9 0 1 1 21 12 M3 12 L21 12 M12 3 Q7 12 12 21 M12 3 Q17 12 12 21",
    "info": "M21 12 A9 9 0 1 1 3 12 A9 9 0 1 1 21 12 M12 11 L12 17 M12 7.5 L12 8",
    "chevron": "M9 5 L16 12 L9 19",
    "checkCircle": "M21 12 A9 9 0 1 1 3 12 A9 9 0 1 1 21 12 M7.5 12.5 L10.5 15.5 L16.5 9",
    "switchOn": "M7 7 L17 7 A5 5 0 0 1 17 17 L7 17 A5 5 0 0 1 7 7 Z M20 12 A3 3 0 1 1 14 12 A3 3 0 1 1 20 12",
    "switchOff": "M7 7 L17 7 A5 5 0 0 1 17 17 L7 17 A5 5 0 0 1 7 7 Z M10 12 A3 3 0 1 1 4 12 A3 3 0 1 1 10 12"
};
