// A button drawn from images alone: one image for each state (normal,
// pressed, on, on and pressed, mixed, mixed and pressed, disabled), with an
// optional alpha mask that limits where a click lands.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QPixmap>

class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    void setImage(const QPixmap& image) {
        m_Image = image;
        update();
    }
    void setAlternateImage(const QPixmap& image) {
        m_AltImage = image;
        update();
    }
    void setHighlightedImage(const QPixmap& image) {
        m_HImage = image;
        update();
    }
    void setAlternateHighlightedImage(const QPixmap& image) {
        m_AltHImage = image;
        update();
    }
    void setMixedImage(const QPixmap& image) {
        m_MImage = image;
        update();
    }
    void setMixedHighlightedImage(const QPixmap& image) {
        m_MHImage = image;
        update();
    }
    void setDisabledImage(const QPixmap& image) {
        m_DisabledImage = image;
        update();
    }

    // The three-state value; "on" shows the alternate images. A checkable
    // button moves between off and on when clicked.
    void setState(Qt::CheckState state);
    Qt::CheckState state() const { return m_State; }

    // Takes the image as the hit mask when it has an alpha channel of 8 bits;
    // any other image leaves the button without a mask (false).
    bool setHitMask(const QImage& mask);
    const QImage& hitMask() const { return m_HitMask; }

    // The image the button draws now and its opacity.
    struct Look {
        QPixmap image;
        qreal opacity = 1.0;
    };
    Look currentLook() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;

private:
    QPixmap m_Image, m_AltImage, m_HImage, m_AltHImage, m_MImage, m_MHImage, m_DisabledImage;
    QImage m_HitMask;
    Qt::CheckState m_State = Qt::Unchecked;
};
