#!/usr/bin/python3
"""Writes the proposed mapping table for every .inc from suggest.py's member
list: each .inc's main destination (below), a fn line for every function
defined in another area's folder, and a cpp line for every defining source.
Usage: make_full_map.py members.txt > full.map"""

import collections
import os
import re
import sys

# The checkout to read: this one, unless SPLIT_REPO names another.
REPO = os.environ.get('SPLIT_REPO', os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

# .inc -> (header, namespace), or 'inline' (its members stay in the class).
MAIN = {
    'model/AppModelAIClients.inc': ('ai/AIClients.h', 'brx::ai'),
    'model/AppModelAIPause.inc': ('ai/AIPause.h', 'brx::ai'),
    'model/AppModelAboutYou.inc': ('people/AboutYou.h', 'brx::people'),
    'model/AppModelActions.inc': 'inline',
    'model/AppModelActivity.inc': ('data/ActivityLog.h', 'brx::data'),
    'model/AppModelAgentAsks.inc': ('agents/AgentAsks.h', 'brx::agents'),
    'model/AppModelAnswers.inc': ('list/Answers.h', 'brx::list'),
    'model/AppModelClosing.inc': ('list/Closing.h', 'brx::list'),
    'model/AppModelConstruction.inc': 'inline',
    'model/AppModelDayNotes.inc': ('day/DayNotes.h', 'brx::day'),
    'model/AppModelDaySummary.inc': ('day/DaySummary.h', 'brx::day'),
    'model/AppModelDayTexts.inc': ('day/DayTexts.h', 'brx::day'),
    'model/AppModelDecisions.inc': ('ai/Decisions.h', 'brx::ai'),
    'model/AppModelDrafting.inc': ('ai/Drafting.h', 'brx::ai'),
    'model/AppModelGoogleConnect.inc': ('google/GoogleConnect.h', 'brx::google'),
    'model/AppModelLoopChanges.inc': ('list/LoopChanges.h', 'brx::list'),
    'model/AppModelMailAndClosing.inc': ('google/MailReads.h', 'brx::google'),
    'model/AppModelMoment.inc': ('list/Moment.h', 'brx::list'),
    'model/AppModelNeedsYou.inc': ('list/NeedsYou.h', 'brx::list'),
    'model/AppModelOnboarding.inc': ('shell/Onboarding.h', 'brx::shell'),
    'model/AppModelPill.inc': ('trackers/FixChanges.h', 'brx::trackers'),
    'model/AppModelProblems.inc': 'inline',
    'model/AppModelSecretsAndAccounts.inc': 'inline',
    'model/AppModelSending.inc': ('sending/SendLoop.h', 'brx::sending'),
    'model/AppModelSentCheck.inc': ('sending/SentCheck.h', 'brx::sending'),
    'model/AppModelSlackPartner.inc': ('slack/SlackPartner.h', 'brx::slack'),
    'model/AppModelStart.inc': 'inline',
    'model/AppModelSyncCycles.inc': ('shell/SyncCycles.h', 'brx::shell'),
    'model/AppModelTasks.inc': ('shell/Tasks.h', 'brx::shell'),
    'model/AppModelTickSteps.inc': ('shell/TickSteps.h', 'brx::shell'),
    'model/AppModelToday.inc': ('day/Today.h', 'brx::day'),
}

# Members of AppModel.h itself that belong to an area.
APPMODEL_H_FN = {
    'loadHookToken': ('agents/HookToken.h', 'brx::agents'),
    'stopWaitingLike': ('sending/CardActions.h', 'brx::sending'),
    'showFewerFrom': ('sending/CardActions.h', 'brx::sending'),
    'book': ('day/Booking.h', 'brx::day'),
    'cancelBooking': ('day/Booking.h', 'brx::day'),
    'applyManagedSettings': ('shell/ManagedSettings.h', 'brx::shell'),
}

# Decided by hand (the pilot's choices among them).
OVERRIDES = {
    ('model/AppModelSending.inc', 'focusLoop'): ('list/Focus.h', 'brx::list'),
    ('model/AppModelSending.inc', 'moveFocus'): ('list/Focus.h', 'brx::list'),
    ('model/AppModelSending.inc', 'openInSource'): ('sending/OpenInSource.h', 'brx::sending'),
    ('model/AppModelSending.inc', 'openOriginal'): ('sending/OpenInSource.h', 'brx::sending'),
    ('model/AppModelSending.inc', 'isUnsureSendError'): ('sending/UnsureSend.h', 'brx::sending'),
    ('model/AppModelTickSteps.inc', 'postDayNotifications'): ('day/DayNotes.h', 'brx::day'),
}


def strip(name):
    return re.sub(r'^AppModel', '', name)


def main():
    members = collections.OrderedDict()
    cur = None
    for line in open(sys.argv[1]):
        if line.startswith('## '):
            cur = line[3:].strip()
            members[cur] = []
            continue
        p = line.split()
        if len(p) < 2:
            continue
        defs = [x for x in p[2:] if x.endswith('.cpp')]
        members[cur].append((p[0], p[1], defs))
    out = ['# Proposed destinations of every operation of brx::AppModel (see README.md).', '']
    cpp = collections.OrderedDict()
    taken = set()

    def cpp_dest(src, header):
        if src in cpp:
            return
        area = header.split('/')[0] if src.startswith('model/') else src.split('/')[0]
        base = strip(os.path.splitext(os.path.basename(src))[0])
        dest = '%s/%s.cpp' % (area, base)
        n = 2
        while os.path.exists(os.path.join(REPO, dest)) or dest in taken:
            dest = '%s/%sOps.cpp' % (area, base) if n == 2 else '%s/%sOps%d.cpp' % (area, base, n)
            n += 1
        taken.add(dest)
        cpp[src] = dest

    for inc, ms in members.items():
        if inc == 'model/AppModel.h':
            lines = []
            for kind, name, defs in ms:
                if name in APPMODEL_H_FN:
                    h, ns = APPMODEL_H_FN[name]
                    lines.append('fn   %s:%s  %s  %s' % (inc, name, h, ns))
                    for d in defs:
                        cpp_dest(d, h)
            out += ['# ---- %s' % inc] + lines + ['']
            continue
        main = MAIN.get(inc)
        if main is None:
            continue
        out.append('# ---- %s' % inc)
        if main == 'inline':
            out.append('inline %s' % inc)
            main_area = None
        else:
            out.append('inc  %s  %s  %s' % (inc, main[0], main[1]))
            main_area = main[0].split('/')[0]
        for kind, name, defs in ms:
            if kind != 'cxx_method':
                continue
            o = OVERRIDES.get((inc, name))
            if o:
                out.append('fn   %s:%s  %s  %s' % (inc, name, o[0], o[1]))
                for d in defs:
                    cpp_dest(d, o[0])
                continue
            if main == 'inline' or not defs:
                continue
            d = defs[0]
            area = d.split('/')[0]
            if area != 'model' and area != main_area:
                h = '%s/%s.h' % (area, strip(os.path.splitext(os.path.basename(d))[0]))
                out.append('fn   %s:%s  %s  brx::%s' % (inc, name, h, area))
                cpp_dest(d, h)
            else:
                cpp_dest(d, main[0])
        out.append('')
    out.append('# ---- where the definitions go')
    for src, dst in cpp.items():
        out.append('cpp  %s  %s' % (src, dst))
    print('\n'.join(out))


if __name__ == '__main__':
    main()
