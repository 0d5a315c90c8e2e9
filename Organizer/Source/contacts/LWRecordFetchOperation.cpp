/*
 * Looks up a list of identifiers one by one in a library, gathering the records found while a
 * callback hears of progress and may cancel the run.
 */
#include "Organizer/Source/contacts/LWRecordFetchOperation.h"

#include "frameworks/QKDataModel/QKLibrary.h"

#include <cmath>

void LWRecordFetchOperation::main()
{
    QKRecordList result;
    const qsizetype count = _recordIDs.size();
    result.reserve(count);
    double reported = 0;
    for (qsizetype i = 0; i < count && _library; ++i) {
        if (_cancelled)
            break;
        if (QKRecordRef record = _library->recordWithUniqueId(_recordIDs[i]))
            result.append(std::move(record));
        // Of 400 identifiers the second gives 0.005; the third, 1.5 steps, floors to 0.005 again
        // and is not reported.
        const double progress = std::floor(double(i + 1) / double(count) * 200.0) / 200.0;
        if (progress != reported) {
            reported = progress;
            if (_progress)
                _progress(progress);
        }
    }
    _result = std::move(result);
}
