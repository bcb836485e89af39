#include "model/records/Book.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Book::Page, BRX_BOOK_PAGE_FIELDS)

} // namespace brx
