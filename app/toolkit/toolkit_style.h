#pragma once

#include <QProxyStyle>

// The base style of the kit: Fusion, with check boxes, radio buttons and drop-down arrows drawn
// in the colours of the applied scheme. The theme's style sheet styles the rest.
class ToolkitStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToolkitStyle)

public:
    ToolkitStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
};
