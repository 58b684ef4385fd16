#include "console/console_pane.h"

#include "console/console_nav.h"
#include "console/console_page.h"
#include "console/console_scheme.h"
#include "console/console_script.h"
#include "console/load_failure.h"
#include "core/host_events.h"

#include <QPalette>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace harlune {

namespace {

// A pane made ahead reports a handful of loads before the page claims it; a console that keeps
// moving it while nobody looks keeps only its latest reports.
constexpr std::size_t kMostHeld = 64;

QWebEngineScript console_page_script(const QUrl& base) {
    QWebEngineScript script;
    script.setName(QStringLiteral("harlune-console"));
    script.setSourceCode(console_script(base));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

LoadErrorDomain domain_of(QWebEngineLoadingInfo::ErrorDomain domain) {
    switch (domain) {
    case QWebEngineLoadingInfo::NoErrorDomain:
        return LoadErrorDomain::None;
    case QWebEngineLoadingInfo::InternalErrorDomain:
        return LoadErrorDomain::Internal;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        return LoadErrorDomain::Connection;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return LoadErrorDomain::Certificate;
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return LoadErrorDomain::Http;
    case QWebEngineLoadingInfo::FtpErrorDomain:
        return LoadErrorDomain::Ftp;
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return LoadErrorDomain::Dns;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return LoadErrorDomain::HttpStatus;
    }
    return LoadErrorDomain::None;
}

FinishedLoad finished_load(const QWebEngineLoadingInfo& info) {
    return {info.status() == QWebEngineLoadingInfo::LoadFailedStatus, domain_of(info.errorDomain()),
            info.errorCode(), info.errorString(), info.isErrorPage()};
}

} // namespace

ConsolePane::ConsolePane(QWidget* main_window, QWebEngineProfile* profile,
                         Guarded<SharedRecord>& shared, HostEvents& events, QObject* parent)
    : QObject(parent), main_window_(main_window), profile_(profile), shared_(shared),
      events_(events) {}

ConsolePane::~ConsolePane() {
    // The page must go before the profile it was made on.
    delete view_.data();
}

std::optional<QString> ConsolePane::create(const QString& base_text, const QUrl& base,
                                           const QUrl& address, const QRect& rect) {
    if (main_window_.isNull()) {
        return QStringLiteral("the window is closed");
    }
    auto* view = new QWebEngineView(main_window_.data());
    view->setObjectName(QStringLiteral("console"));
    auto* page = new ConsolePage(profile_, base, view);
    page->send_new_windows_outside();
    page->scripts().insert(console_page_script(base));
    page->scripts().insert(console_scheme_page_script(base, scheme_));
    // Until the console paints, the pane shows the window's paper, not a white frame.
    page->setBackgroundColor(main_window_->palette().color(QPalette::Window));
    view->setPage(page);
    report_loads(*view, base);
    view->setGeometry(rect);
    view_ = view;
    view->setUrl(address);
    shared_.with([&base_text](SharedRecord& record) { record.console_base = base_text; });
    return std::nullopt;
}

std::optional<QString> ConsolePane::preload(const QString& base_text, const QUrl& base,
                                            const QUrl& address, const QRect& rect) {
    held_ = Held{address, false, {}};
    if (auto failure = create(base_text, base, address, rect)) {
        held_.reset();
        return failure;
    }
    // Kept hidden even when the window shows: only the page's show brings it out.
    view_->hide();
    return std::nullopt;
}

bool ConsolePane::claim(const std::optional<QUrl>& address) {
    if (!held_) {
        return false;
    }
    Held held = std::move(*held_);
    held_.reset();
    if (held.failed) {
        close_pane();
        return false;
    }
    if (address && *address != held.address) {
        return false;
    }
    QTimer::singleShot(0, this, [reports = std::move(held.reports)] {
        for (const auto& report : reports) {
            report();
        }
    });
    return true;
}

void ConsolePane::tell(std::function<void()> report) {
    if (!held_) {
        report();
        return;
    }
    if (held_->reports.size() == kMostHeld) {
        held_->reports.pop_front();
    }
    held_->reports.push_back(std::move(report));
}

void ConsolePane::report_loads(QWebEngineView& view, const QUrl& base) {
    HostEvents* events = &events_;
    QWebEnginePage* page = view.page();
    // Only a console document tells where the pane is: an error page carries the address that
    // failed, which the console never showed. The address is read when the pane moves, so a held
    // report tells where it was then.
    const auto report = [this, events, page, base, refused = refused_] {
        if (!refused->contains(page->url())) {
            tell([events, base, address = page->url()] {
                report_console_nav(base, address, *events);
            });
        }
    };
    connect(page, &QWebEnginePage::loadStarted, this, [this, events, refused = refused_] {
        refused->clear();
        tell([events] { emit events->consoleLoading(true); });
    });
    connect(page, &QWebEnginePage::loadFinished, this, [this, events, report](bool ok) {
        tell([events] { emit events->consoleLoading(false); });
        if (ok) {
            report();
        }
    });
    // A move in place changes the title without a load. The page's address is known here at
    // once, on the UI thread, so nothing has to wait for it.
    connect(page, &QWebEnginePage::titleChanged, this, report);
    // The engine's own error page is never shown to the person: the pane goes away, and the page
    // says why with Try again. A load refused by the request rules only takes the pane back. A
    // pane made ahead whose page failed is made anew by the show that claims it.
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this, events, page](const QWebEngineLoadingInfo& info) {
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                    return;
                }
                const FinishedLoad load = finished_load(info);
                if (refused_by_rule(load)) {
                    page->triggerAction(QWebEnginePage::Back);
                } else if (const auto failure = load_failure_text(load)) {
                    hide();
                    if (held_) {
                        held_->failed = true;
                    } else {
                        emit events->consoleFailed(*failure);
                    }
                }
            });
}

void ConsolePane::note_refused(const QUrl& address) {
    refused_->insert(address);
}

void ConsolePane::navigate(const QUrl& address) {
    if (exists()) {
        view_->setUrl(address);
    }
}

void ConsolePane::place(const QRect& rect) {
    if (exists()) {
        view_->setGeometry(rect);
    }
}

void ConsolePane::show() {
    if (exists()) {
        view_->show();
        view_->raise();
    }
}

void ConsolePane::hide() {
    if (exists()) {
        view_->hide();
    }
}

void ConsolePane::close_pane() {
    held_.reset();
    if (exists()) {
        view_->page()->disconnect(this);
        view_->hide();
        view_->deleteLater();
        view_.clear();
    }
    shared_.with([](SharedRecord& record) { record.console_base.reset(); });
}

void ConsolePane::keep_on_top() {
    if (exists()) {
        view_->raise();
    }
}

} // namespace harlune
