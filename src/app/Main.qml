import QtQuick

Rectangle {
    id: root
    color: "#0b0d12"
    focus: true
}
