#pragma once

#include "file_opener.h"

// Hands the file to the desktop's default application through QDesktopServices.
class DesktopFileOpener final : public FileOpener
{
public:
    QCoro::Task<> openFile(QString path) override;
};
