#pragma once

#include <QWidget>

#include <functional>

class DataFolder;

// Every window of the program there is, made one at a time over a data folder and handed to
// `visit` (shown or not, as the visitor likes); for checks that must hold in all of them.
void forEachBuiltWindow(DataFolder &data, const std::function<void(QWidget *)> &visit);
