#include "console/console_pane.h"

#include "console/console_nav.h"
#include "console/console_page.h"
#include "console/console_script.h"
#include "console/load_failure.h"
#include "core/host_events.h"

#include <QPalette>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace harlune {

namespace {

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

void ConsolePane::report_loads(QWebEngineView& view, const QUrl& base) {
    HostEvents* events = &events_;
    QWebEnginePage* page = view.page();
    // Only a console document tells where the pane is: an error page carries the address that
    // failed, which the console never showed.
    const auto report = [events, page, base, refused = refused_] {
        if (!refused->contains(page->url())) {
            report_console_nav(base, page->url(), *events);
        }
    };
    connect(page, &QWebEnginePage::loadStarted, this, [events, refused = refused_] {
        refused->clear();
        emit events->consoleLoading(true);
    });
    connect(page, &QWebEnginePage::loadFinished, this, [events, report](bool ok) {
        emit events->consoleLoading(false);
        if (ok) {
            report();
        }
    });
    // A move in place changes the title without a load. The page's address is known here at
    // once, on the UI thread, so nothing has to wait for it.
    connect(page, &QWebEnginePage::titleChanged, this, report);
    // The engine's own error page is never shown to the person: the pane goes away, and the page
    // says why with Try again. A load refused by the request rules only takes the pane back.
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
                    emit events->consoleFailed(*failure);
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
