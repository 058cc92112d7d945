// davaro2000 - engineering calculator for process plant design.
// Saved jobs in the sheet: the menu entries (open, save, save as, job information, the five most
// recent jobs), the caption with the job's name and its unsaved mark, and the question before the
// program ends with unsaved changes. Each page saves and loads its own inputs (PropertyPage's
// SaveInputs and LoadInputs, from its field tables); the job file holds them under those names.
#pragma once

#include "job/jobfile.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <functional>

class PageSheet;
class PropertyPage;
class QAction;
class QMenu;

class JobController : public QObject
{
    Q_OBJECT

public:
    enum class Answer { Save, Discard, Cancel };

    JobController(PageSheet *sheet, QMenu *menu);
    ~JobController() override;

    // Opens a job: every page initialised first, then its fields set as if typed. False (with a
    // message naming the file) when the file is no job; fields it gets wrong are named and skipped.
    bool Open(const QString &path);
    bool Save();
    bool SaveAs(const QString &path);
    void EditInfo();

    // The inputs of every page as they stand, and the same set onto the pages.
    QJsonObject CollectPages() const;
    QStringList ApplyPages(const QJsonObject &pages);
    // The results of every page the job holds, as its calculate buttons give them, quietly.
    void CalculateJobPages(const QJsonObject &pages);

    // Whether the program may end now: true without unsaved changes (an open job's pages, the job's
    // information with or without a file); otherwise asks.
    bool MayEnd();
    bool modified() const;

    QString path() const { return m_path; }
    Job &job() { return m_job; }
    QStringList recentJobs() const;

    // Tests answer the questions and choose the files themselves.
    std::function<Answer(const QString &jobName)> askSaveChanges;
    std::function<QString(bool forSave, const QString &proposed)> chooseFile;

private:
    void UpdateCaption();
    void WatchControls();
    void WatchControlsOf(PropertyPage *page);
    void AddRecent(const QString &path);
    void RebuildRecentMenu();
    QString JobName() const;

    PageSheet *m_sheet;
    QMenu *m_menu;
    QList<QAction *> m_recentActions;
    QString m_fixedCaption;
    QString m_path;
    Job m_job;
    QJsonObject m_saved; // the pages as last opened or saved
    bool m_infoChanged = false;
    bool m_watching = false;
};
