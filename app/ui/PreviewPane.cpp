#include "PreviewPane.h"

#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ImageButton.h"
#include "NVFlashView.h"
#include "NVFlashZoomPreview.h"
#include "SWFInfo.h"
#include "UiText.h"
#include "UrlPolicy.h"

namespace {

constexpr int ButtonSide = 26;
constexpr int ControlsHeight = 36;
constexpr int CaptionHeight = 17;
constexpr int Margin = 13;
constexpr int PlayerGap = 9;
constexpr int FramesInterval = 50;
// The overview's update-speed steps run from 0 (slowest) to this (every frame).
constexpr int FastestZoomUpdate = 5;

// The glyph of a button, drawn in `color` on a 26-pixel square.
void DrawGlyph(QPainter& painter, const QString& name, const QColor& color) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const auto triangle = [&](double left, double right, double top, double bottom) {
        QPainterPath path;
        path.moveTo(left, top);
        path.lineTo(right, (top + bottom) / 2);
        path.lineTo(left, bottom);
        path.closeSubpath();
        painter.drawPath(path);
    };
    if (name == "play") {
        triangle(10, 18, 7, 19);
    } else if (name == "pause") {
        painter.drawRect(QRectF(8, 7, 3.5, 12));
        painter.drawRect(QRectF(14.5, 7, 3.5, 12));
    } else if (name == "stop") {
        painter.drawRect(QRectF(8, 8, 10, 10));
    } else if (name == "backward") {
        painter.drawRect(QRectF(7, 8, 2.5, 10));
        QTransform mirror(-1, 0, 0, 1, 26, 0);
        painter.setTransform(mirror, true);
        triangle(9, 17, 8, 18);
    } else if (name == "forward") {
        triangle(9, 17, 8, 18);
        painter.drawRect(QRectF(16.5, 8, 2.5, 10));
    } else if (name == "switch1" || name == "switch2") {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, 1.5));
        painter.drawRect(QRectF(6, 8, 6, 10));
        painter.drawRect(QRectF(14, 8, 6, 10));
        painter.setBrush(color);
        painter.drawRect(name == "switch1" ? QRectF(6, 8, 6, 10) : QRectF(14, 8, 6, 10));
    } else if (name == "close_view" || name == "open_view") {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, 2));
        const double tip = name == "close_view" ? 16 : 10, back = name == "close_view" ? 10 : 16;
        painter.drawPolyline(QPolygonF({QPointF(back, 7), QPointF(tip, 13), QPointF(back, 19)}));
    } else if (name == "drag") {
        painter.setPen(QPen(color, 2));
        painter.drawLine(QPointF(13, 6), QPointF(13, 20));
        painter.drawLine(QPointF(6, 13), QPointF(20, 13));
        painter.setPen(Qt::NoPen);
        triangle(17, 21, 10, 16);
    } else if (name == "fit") {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(color, 2));
        painter.drawRect(QRectF(7, 9, 12, 8));
    } else if (name == "1_1") {
        painter.setPen(color);
        QFont font = painter.font();
        font.setPixelSize(10);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, 26, 26), Qt::AlignCenter, QStringLiteral("1:1"));
    }
}

// A round button face with the glyph: light, darker when pressed, faint
// when disabled. Its opaque disc is where clicks land.
QPixmap ButtonImage(const QString& name, bool pressed, bool disabled) {
    QImage image(ButtonSide, ButtonSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.setBrush(pressed ? QColor(190, 190, 190) : QColor(238, 238, 238));
    painter.drawEllipse(QRectF(0.5, 0.5, ButtonSide - 1, ButtonSide - 1));
    DrawGlyph(painter, name, disabled ? QColor(175, 175, 175) : QColor(50, 50, 50));
    painter.end();
    return QPixmap::fromImage(image);
}

// Byte counts with thousands separators, as the captions show them.
QString ByteCount(size_t count) {
    QLocale locale(QLocale::English);
    return locale.toString(static_cast<qulonglong>(count));
}

QRectF FrameRectOf(const CSWFInfo* info) {
    if (info == nullptr) return {};
    const CRectItem& r = info->m_FrameRect;
    return QRectF(r.m_XMin, r.m_YMin, static_cast<double>(r.m_XMax) - r.m_XMin,
                  static_cast<double>(r.m_YMax) - r.m_YMin);
}

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
    m_Before = new NVFlashView(this);
    m_After = new NVFlashView(this);
    m_TextBefore = new QLabel(this);
    m_TextAfter = new QLabel(this);
    m_BoxZoom = new QWidget(this);
    m_ZoomView = new NVFlashZoomPreview(m_BoxZoom);
    auto* boxLayout = new QVBoxLayout(m_BoxZoom);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_ZoomView);
    m_TxtFrames = new QLabel(this);
    m_TxtZoom = new QLabel(this);
    m_SliderFrames = new QSlider(Qt::Horizontal, this);
    m_SliderZoom = new QSlider(Qt::Horizontal, this);
    m_SliderZoom->setRange(10, 800);
    m_SliderZoom->setValue(100);
    m_BtnPlay = makeButton("play", "PlayTooltip");
    m_BtnStop = makeButton("stop", "StopTooltip");
    m_BtnBack = makeButton("backward", "BackTooltip");
    m_BtnForward = makeButton("forward", "ForwardTooltip");
    m_BtnSwitch = makeButton("switch1", "SwitchTooltip");
    m_BtnCloseZoom = makeButton("close_view", "HidePreviewTooltip");
    m_BtnDrag = makeButton("drag", "DragTooltip");
    m_BtnFit = makeButton("fit", "FitTooltip");
    m_BtnOriginal = makeButton("1_1", "OriginalSizeTooltip");
    m_BtnPlay->setAlternateImage(ButtonImage("pause", false, false));
    m_BtnPlay->setAlternateHighlightedImage(ButtonImage("pause", true, false));
    m_BtnSwitch->setAlternateImage(ButtonImage("switch2", false, false));
    m_BtnSwitch->setAlternateHighlightedImage(ButtonImage("switch2", true, false));
    m_BtnCloseZoom->setAlternateImage(ButtonImage("open_view", false, false));
    m_BtnCloseZoom->setAlternateHighlightedImage(ButtonImage("open_view", true, false));
    // Drag and Fit show their pressed face while on.
    for (auto [toggle, name] : {std::pair{m_BtnDrag, "drag"}, std::pair{m_BtnFit, "fit"}}) {
        toggle->setCheckable(true);
        toggle->setAlternateImage(ButtonImage(name, true, false));
        toggle->setAlternateHighlightedImage(ButtonImage(name, true, false));
    }

    connect(m_BtnPlay, &QAbstractButton::clicked, this, &PreviewPane::playAction);
    connect(m_BtnStop, &QAbstractButton::clicked, this, &PreviewPane::stopAction);
    connect(m_BtnBack, &QAbstractButton::clicked, this, &PreviewPane::backAction);
    connect(m_BtnForward, &QAbstractButton::clicked, this, &PreviewPane::forwardAction);
    connect(m_BtnSwitch, &QAbstractButton::clicked, this, &PreviewPane::switchAction);
    connect(m_BtnCloseZoom, &QAbstractButton::clicked, this, &PreviewPane::showZoomPreviewAction);
    connect(m_BtnDrag, &QAbstractButton::clicked, this, &PreviewPane::canDragAction);
    connect(m_BtnFit, &QAbstractButton::clicked, this, &PreviewPane::fitMovieAction);
    connect(m_BtnOriginal, &QAbstractButton::clicked, this, &PreviewPane::setOriginalSizeAction);
    // Dragging, clicking beside the knob and the keys all move to a frame.
    connect(m_SliderFrames, &QSlider::actionTriggered, this, &PreviewPane::framesSliderAction);
    connect(m_SliderZoom, &QSlider::valueChanged, this, &PreviewPane::zoomSliderAction);

    m_Before->setClock(&m_Clock);
    m_After->setClock(&m_Clock);
    for (NVFlashView* player : {m_Before, m_After}) {
        connect(player, &NVFlashView::loaded, this, [this, player](bool ok) { playerLoaded(player, ok); });
        connect(player, &NVFlashView::wasDragged, this, [this, player] {
            // The other player follows the dragged one's region.
            NVFlashView* other = player == m_Before ? m_After : m_Before;
            if (player == m_After || m_BothMovies) other->setCurrentRect(player->currentRect());
            m_ZoomView->updateZoomView();
            m_NeedOriginal = false;
        });
        connect(player, &NVFlashView::urlRequested, this,
                [this](const QString& url, const QString&, bool byClick) { urlRequested(url, byClick); });
    }
    connect(m_ZoomView, &NVFlashZoomPreview::zoomRectChanged, this, [this](const QRectF& region) {
        m_NeedOriginal = false;
        NVFlashView* other = m_ZoomView->flashView() == m_Before ? m_After : m_Before;
        other->displayZoomRect(region);
    });
    connect(&m_TimerFrames, &QTimer::timeout, this, &PreviewPane::refreshFrames);
    m_TimerResize.setInterval(FramesInterval);
    connect(&m_TimerResize, &QTimer::timeout, this, &PreviewPane::zoomTick);

    m_ZoomView->setFlashView(m_Before);
    m_OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setMinimumSize(300, 120);
    stopFramesTimer();
    setLoaded(false);
    setPaused(false);
    updateZoomPercent();
    placeZoomBox();
    updateViews();
}

PreviewPane::~PreviewPane() = default;

ImageButton* PreviewPane::makeButton(const char* name, const char* tooltipKey) {
    auto* button = new ImageButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setImage(ButtonImage(name, false, false));
    button->setHighlightedImage(ButtonImage(name, true, false));
    button->setDisabledImage(ButtonImage(name, false, true));
    button->setHitMask(ButtonImage(name, false, false).toImage());
    button->setToolTip(Text(tooltipKey));
    button->setFixedSize(ButtonSide, ButtonSide);
    return button;
}

ImageButton* PreviewPane::button(const char* name) const {
    return findChild<ImageButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

template <class Operation>
void PreviewPane::forPlayers(Operation&& operation) {
    operation(*m_Before);
    if (m_BothMovies) operation(*m_After);
}

int PreviewPane::quality() const { return m_Before->flashQuality(); }

int PreviewPane::zoomBoxWidth() const { return static_cast<int>(std::lround(m_ZoomBoxWidth)); }

QString PreviewPane::framesText() const { return m_TxtFrames->text(); }
QString PreviewPane::zoomText() const { return m_TxtZoom->text(); }
QString PreviewPane::captionBefore() const { return m_TextBefore->text(); }
QString PreviewPane::captionAfter() const { return m_TextAfter->text(); }

void PreviewPane::setPlayerMenu(QMenu* menu) {
    m_Before->setMenu(menu);
    m_After->setMenu(menu);
}

void PreviewPane::setZoomPreferences(int interpolation, int updateSpeed) {
    m_ZoomView->setImageInterpolation(interpolation);
    // Each step slower waits a tenth of a second more between pictures.
    m_ZoomView->setUpdateSpeed((FastestZoomUpdate - std::clamp(updateSpeed, 0, FastestZoomUpdate)) * 100);
}

void PreviewPane::loadMovie(const Bytes& data, const Bytes& optData, const CSWFInfo* info, const CSWFInfo* optInfo) {
    if ((data != nullptr) == (optData != nullptr)) {
        m_ViewID = 0;
        updateViews();
    } else if (data != nullptr) {
        m_ViewID = 1;
        updateViews();
    }
    stopFramesTimer();
    m_TextBefore->clear();
    m_TextAfter->clear();
    m_Before->stop();
    m_After->stop();
    m_ZoomView->stopAndClear();
    m_BothMovies = false;
    m_TotalFrames = 0;
    m_LoggedRefusals.clear();
    setLoaded(false);
    setPaused(false);
    const auto load = [](NVFlashView* player, const Bytes& bytes, const CSWFInfo* movieInfo) {
        player->loadMovie(*bytes);
        const QRectF rect = FrameRectOf(movieInfo);
        if (!rect.isEmpty()) player->setOriginalRect(rect.left(), rect.top(), rect.right(), rect.bottom());
    };
    if (data != nullptr) {
        m_TextBefore->setText(Text("OriginalSize", {ByteCount(data->size())}));
        load(m_Before, data, info);
    }
    if (optData != nullptr) {
        m_TextAfter->setText(Text("OptimizedSize", {ByteCount(optData->size())}));
        load(m_After, optData, optInfo);
        m_BothMovies = true;
    }
    emit stateChanged();
}

void PreviewPane::playerLoaded(NVFlashView* player, bool ok) {
    if (player == m_Before && ok) {
        m_TotalFrames = player->totalFrames();
        if (m_TotalFrames > 0) {
            m_SliderFrames->setRange(1, m_TotalFrames);
            m_SliderFrames->setValue(1);
            restartFramesTimer();
            setLoaded(true);
            setPaused(false);
        }
    }
    // Both players start together, on the input movie's pace.
    m_Clock.setFrameRate(m_Before->frameRate());
    m_Before->rewind();
    if (m_BothMovies) m_After->rewind();
    if (m_IsLoaded && !m_IsPaused) m_Clock.start();
    if (ok) {
        if (m_IsZoomVisible) m_ZoomView->restart();
        applyZoom();
    }
    emit stateChanged();
}

void PreviewPane::applyZoom() {
    if (m_BtnFit->isChecked()) {
        forPlayers([](NVFlashView& player) { player.setFitSize(); });
        // The slider stands where fitting took the zoom, so that moving it
        // goes on from there.
        const QSignalBlocker quiet(m_SliderZoom);
        m_SliderZoom->setValue(static_cast<int>(std::lround(shownPlayer()->zoomPercent())));
    } else {
        forPlayers([this](NVFlashView& player) { player.setZoomPercent(m_SliderZoom->value()); });
    }
    updateZoomPercent();
}

NVFlashView* PreviewPane::shownPlayer() const { return m_ViewID == 2 ? m_After : m_Before; }

void PreviewPane::releaseData() {
    m_ViewID = 0;
    updateViews();
    stopFramesTimer();
    m_Before->stop();
    m_After->stop();
    m_Clock.stop();
    m_TextBefore->clear();
    m_TextAfter->clear();
    m_ZoomView->stopAndClear();
    m_BothMovies = false;
    setLoaded(false);
    setPaused(false);
    emit stateChanged();
}

void PreviewPane::playAction() {
    if (!m_IsLoaded) {
        emit playWithNothingLoaded();
        return;
    }
    if (m_IsPaused)
        forPlayers([](NVFlashView& player) { player.play(); });
    else
        forPlayers([](NVFlashView& player) { player.stopPlay(); });
    setPaused(!m_IsPaused);
}

void PreviewPane::stopAction() {
    loadMovie(nullptr, nullptr, nullptr, nullptr);
    m_Clock.stop();
    emit stopped();
}

void PreviewPane::rewindAction() {
    if (!m_IsLoaded) return;
    forPlayers([](NVFlashView& player) {
        player.rewind();
        player.play();
    });
    setPaused(false);
}

void PreviewPane::backAction() {
    if (!m_IsLoaded) return;
    forPlayers([](NVFlashView& player) { player.back(); });
    setPaused(true);
    refreshFrames();
}

void PreviewPane::forwardAction() {
    if (!m_IsLoaded) return;
    forPlayers([](NVFlashView& player) { player.forward(); });
    setPaused(true);
    refreshFrames();
}

void PreviewPane::framesSliderAction() {
    if (!m_IsLoaded) return;
    const int frame = m_SliderFrames->sliderPosition() - 1;
    forPlayers([frame](NVFlashView& player) { player.gotoFrame(frame); });
    refreshFrames();
    setPaused(true);
}

// Moving the slider while the movie fits the view leaves Fit.
void PreviewPane::zoomSliderAction() {
    if (m_BtnFit->isChecked()) {
        m_BtnFit->setState(Qt::Unchecked);
        m_BtnDrag->setEnabled(m_IsLoaded);
    }
    if (m_IsLoaded) forPlayers([this](NVFlashView& player) { player.setZoomPercent(m_SliderZoom->value()); });
    updateZoomPercent();
    m_NeedOriginal = false;
}

// While the movie fits the view the readout shows the zoom fitting gave,
// which may lie beyond the slider's range.
void PreviewPane::updateZoomPercent() {
    const bool fitting = m_IsLoaded && m_BtnFit->isChecked();
    const long percent = fitting ? std::lround(shownPlayer()->zoomPercent()) : m_SliderZoom->value();
    m_TxtZoom->setText(Text("ZoomString", {QString::number(percent)}));
}

void PreviewPane::fitMovieAction() {
    if (m_BtnFit->isChecked()) {
        m_BtnFit->setState(Qt::Checked);
        applyZoom();
        m_BtnDrag->setEnabled(false);
        m_BtnDrag->setState(Qt::Unchecked);
        forPlayers([](NVFlashView& player) { player.setCanDrag(false); });
    } else {
        m_BtnFit->setState(Qt::Unchecked);
        m_BtnDrag->setEnabled(m_IsLoaded);
        zoomSliderAction();
    }
    m_NeedOriginal = false;
}

void PreviewPane::setOriginalSizeAction() {
    if (m_BtnFit->isChecked()) m_BtnFit->click();
    forPlayers([](NVFlashView& player) { player.setOriginalSize(); });
    {
        const QSignalBlocker quiet(m_SliderZoom);
        m_SliderZoom->setValue(100);
    }
    updateZoomPercent();
    m_NeedOriginal = true;
}

void PreviewPane::canDragAction() {
    forPlayers([](NVFlashView& player) { player.setCanDrag(!player.canDrag()); });
    m_BtnDrag->setState(m_Before->canDrag() ? Qt::Checked : Qt::Unchecked);
}

void PreviewPane::setQuality(int quality) {
    m_Before->setFlashQuality(quality);
    m_After->setFlashQuality(quality);
    emit stateChanged();
}

void PreviewPane::showBothPlayers() {
    m_ViewID = 0;
    updateViews();
}

void PreviewPane::showOnePlayer() {
    m_ViewID = 1;
    updateViews();
}

void PreviewPane::switchAction() {
    m_ViewID = m_ViewID == 1 ? 2 : 1;
    updateViews();
}

void PreviewPane::setLoaded(bool loaded) {
    m_IsLoaded = loaded;
    for (QWidget* control : std::initializer_list<QWidget*>{m_BtnStop, m_BtnForward, m_BtnBack, m_SliderFrames,
                                                            m_SliderZoom, m_BtnDrag, m_BtnFit, m_BtnOriginal})
        control->setEnabled(loaded);
    if (loaded && m_BtnFit->isChecked()) m_BtnDrag->setEnabled(false);
    m_BtnDrag->setState(Qt::Unchecked);
    m_Before->setCanDrag(false);
    m_After->setCanDrag(false);
}

void PreviewPane::setPaused(bool paused) {
    m_IsPaused = paused;
    if (m_IsLoaded) {
        m_BtnPlay->setState(paused ? Qt::Unchecked : Qt::Checked);
        m_BtnPlay->setToolTip(Text(paused ? "PlayTooltip" : "PauseTooltip"));
        if (paused)
            m_Clock.stop();
        else
            m_Clock.start();
    } else {
        m_BtnPlay->setState(Qt::Unchecked);
        m_BtnPlay->setToolTip(Text("PlayTooltip"));
    }
    emit stateChanged();
}

void PreviewPane::restartFramesTimer() {
    m_TxtFrames->setStyleSheet({});
    m_TimerFrames.start(FramesInterval);
}

void PreviewPane::stopFramesTimer() {
    m_TimerFrames.stop();
    m_SliderFrames->setEnabled(false);
    m_SliderFrames->setRange(0, 0);
    m_SliderFrames->setValue(0);
    m_TxtFrames->setText(Text("NoMovieString"));
    m_TxtFrames->setStyleSheet(QStringLiteral("color: gray"));
}

void PreviewPane::refreshFrames() {
    if (!m_IsLoaded || m_TotalFrames == 0) return stopFramesTimer();
    const int frame = (m_ViewID == 2 ? m_After : m_Before)->currentFrame();
    if (frame < 0) return stopFramesTimer();
    if (!m_SliderFrames->isSliderDown()) m_SliderFrames->setValue(frame + 1);
    m_TxtFrames->setText(Text("FramesString", {QString::number(frame + 1), QString::number(m_TotalFrames)}));
}

void PreviewPane::updateViews() {
    m_ZoomView->stopAndClear();
    const bool showBefore = m_ViewID != 2, showAfter = m_ViewID != 1;
    m_Before->setVisible(showBefore);
    m_TextBefore->setVisible(showBefore);
    m_After->setVisible(showAfter);
    m_TextAfter->setVisible(showAfter);
    m_BtnSwitch->setEnabled(m_ViewID != 0 && m_BothMovies);
    m_BtnSwitch->setState(m_ViewID == 2 ? Qt::Checked : Qt::Unchecked);
    m_ZoomView->setFlashView(m_ViewID == 2 ? m_After : m_Before);
    // One sound at a time: the optimised movie's when it is shown alone.
    m_Before->setSoundEnabled(m_ViewID != 2);
    m_After->setSoundEnabled(m_ViewID == 2);
    placeControls();
    if (m_NeedOriginal) {
        m_Before->setOriginalSize();
        m_After->setOriginalSize();
        updateZoomPercent();
        m_NeedOriginal = false;
    }
    if (m_IsZoomVisible) m_ZoomView->restart();
    update();
    emit stateChanged();
}

QRect PreviewPane::controlsRect() const { return {0, height() - ControlsHeight, width(), ControlsHeight}; }

void PreviewPane::placeControls() {
    const int width = this->width();
    const int height = this->height();
    const int playerHeight = std::max(1, height - ControlsHeight - 1 - CaptionHeight - 3);
    const int playerTop = 1 + CaptionHeight + 3;
    const int inner = std::max(2, width - 2 * Margin);
    if (m_ViewID == 0) {
        const int half = std::max(1, static_cast<int>(std::ceil((inner - PlayerGap) * 0.5)));
        m_Before->setGeometry(Margin, playerTop, half, playerHeight);
        m_After->setGeometry(Margin + half + PlayerGap, playerTop, half, playerHeight);
        m_TextBefore->setGeometry(Margin, 1, half, CaptionHeight);
        m_TextAfter->setGeometry(Margin + half + PlayerGap, 1, half, CaptionHeight);
    } else {
        for (NVFlashView* player : {m_Before, m_After}) player->setGeometry(Margin, playerTop, inner, playerHeight);
        for (QLabel* caption : {m_TextBefore, m_TextAfter}) caption->setGeometry(Margin, 1, inner, CaptionHeight);
    }
    m_Before->updateCurrentRect();
    m_After->updateCurrentRect();

    // The controls along the bottom.
    const int y = controlsRect().top() + (ControlsHeight - ButtonSide) / 2;
    int x = Margin;
    for (ImageButton* button : {m_BtnPlay, m_BtnStop, m_BtnBack, m_BtnForward}) {
        button->move(x, y);
        x += ButtonSide + 4;
    }
    m_TxtFrames->setGeometry(x + 4, y, 70, ButtonSide);
    x += 78;
    const int sliders = std::max(40, width - x - 6 * (ButtonSide + 4) - 70 - Margin);
    m_SliderFrames->setGeometry(x, y, sliders * 3 / 5, ButtonSide);
    x += sliders * 3 / 5 + 8;
    m_SliderZoom->setGeometry(x, y, sliders * 2 / 5 - 8, ButtonSide);
    x += sliders * 2 / 5;
    m_TxtZoom->setGeometry(x, y, 60, ButtonSide);
    x += 64;
    for (ImageButton* button : {m_BtnDrag, m_BtnFit, m_BtnOriginal, m_BtnSwitch, m_BtnCloseZoom}) {
        button->move(x, y);
        x += ButtonSide + 4;
    }
}

void PreviewPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
    if (m_IsLoaded) applyZoom();
}

void PreviewPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_ZoomView->stopAndClear();
}

void PreviewPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_IsZoomVisible && m_ZoomBoxWidth > 0) m_ZoomView->restart();
}

void PreviewPane::showZoomPreviewAction() {
    m_IsZoomVisible = !m_IsZoomVisible;
    if (m_IsZoomVisible)
        showZoomView(true);
    else
        hideZoomView(true);
    emit stateChanged();
}

void PreviewPane::hideZoomView(bool animate) {
    m_IsZoomVisible = false;
    m_BtnCloseZoom->setState(Qt::Checked);
    m_BtnCloseZoom->setToolTip(Text("ShowPreviewTooltip"));
    m_TimerResize.stop();
    m_Showing = false;
    if (!animate) {
        m_ZoomView->stopAndClear();
        m_ZoomBoxWidth = 0;
        placeZoomBox();
        return;
    }
    m_TimerResize.start();
}

void PreviewPane::showZoomView(bool animate) {
    m_IsZoomVisible = true;
    m_BtnCloseZoom->setState(Qt::Unchecked);
    m_BtnCloseZoom->setToolTip(Text("HidePreviewTooltip"));
    m_TimerResize.stop();
    m_Showing = true;
    m_ZoomView->restart();
    if (!animate) {
        m_ZoomBoxWidth = ZoomBoxWidth;
        placeZoomBox();
        return;
    }
    m_TimerResize.start();
}

void PreviewPane::zoomTick() {
    if (m_Showing) {
        m_ZoomBoxWidth += ZoomBoxStep;
        if (m_ZoomBoxWidth >= ZoomBoxWidth) m_TimerResize.stop();
    } else if (m_ZoomBoxWidth <= ZoomBoxStep) {
        m_ZoomBoxWidth = 0;
        m_ZoomView->stopAndClear();
        m_TimerResize.stop();
    } else {
        m_ZoomBoxWidth -= ZoomBoxStep;
    }
    placeZoomBox();
    m_ZoomView->updateZoomView();
}

// The layout the box sits in gives the table what the box leaves.
void PreviewPane::placeZoomBox() {
    m_BoxZoom->setFixedWidth(zoomBoxWidth());
    m_BoxZoom->setVisible(zoomBoxWidth() > 0);
}

void PreviewPane::urlRequested(const QString& url, bool byClick) {
    const UrlVerdict verdict =
        JudgeUrlRequest(url.toStdString(), byClick ? UrlOrigin::Click : UrlOrigin::FrameScript, m_AllowURL);
    const QUrl address(url);
    if (verdict == UrlVerdict::Open && address.isValid() && m_OpenUrl) {
        m_OpenUrl(address);
        return;
    }
    const UrlVerdict refusal = verdict == UrlVerdict::Open ? UrlVerdict::SchemeRefused : verdict;
    const QString line = Text(UrlRefusalKey(refusal), {url});
    if (m_LoggedRefusals.contains(line)) return;
    m_LoggedRefusals.insert(line);
    qWarning().noquote() << line;
}
