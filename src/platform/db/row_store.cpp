#include "platform/db/row_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vordan::db::detail {

namespace {

// Blocks grow from 4 KiB to 1 MiB, so a recordset of a few rows stays small. A block is
// not cleared first: every byte of it is written before it is read.
constexpr std::size_t kFirstBlockSize = 4 << 10;
constexpr std::size_t kBlockSize = 1 << 20;

// kWholeReal: a real that is a whole number (amounts in lire, 0.0), kept as its integer
// in a few bytes instead of eight; it reads back as the same real.
enum Tag : unsigned char { kNull = 0, kInteger = 1, kReal = 2, kText = 3, kBlob = 4, kWholeReal = 5 };

// Whole, exact as an integer, and not -0.0 (whose sign the integer would lose).
bool isWholeReal(double value) {
  return std::trunc(value) == value && std::fabs(value) < 9007199254740992.0 && !(value == 0 && std::signbit(value));
}

void putVarint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

std::uint64_t getVarint(const char*& p) {
  std::uint64_t v = 0;
  int shift = 0;
  for (;;) {
    const auto byte = static_cast<unsigned char>(*p++);
    v |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return v;
    shift += 7;
  }
}

std::uint64_t zigzag(std::int64_t v) {
  return (static_cast<std::uint64_t>(v) << 1) ^ (v < 0 ? ~std::uint64_t{0} : std::uint64_t{0});
}

std::int64_t unzigzag(std::uint64_t v) {
  return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Reads the value at `p` and moves `p` past it.
RawValue readValue(const char*& p) {
  RawValue value;
  const auto tag = static_cast<unsigned char>(*p++);
  switch (tag) {
    case kInteger:
      value.type = SQLITE_INTEGER;
      value.integer = unzigzag(getVarint(p));
      break;
    case kWholeReal:
      value.type = SQLITE_FLOAT;
      value.real = static_cast<double>(unzigzag(getVarint(p)));
      break;
    case kReal:
      value.type = SQLITE_FLOAT;
      std::memcpy(&value.real, p, sizeof(double));
      p += sizeof(double);
      break;
    case kText:
    case kBlob: {
      value.type = tag == kText ? SQLITE_TEXT : SQLITE_BLOB;
      const auto length = static_cast<std::size_t>(getVarint(p));
      value.bytes = {p, length};
      p += length;
      break;
    }
    default: value.type = SQLITE_NULL;
  }
  return value;
}

// The offset table's entries are `width` bytes, little-endian.
void putOffset(std::string& out, std::size_t offset, unsigned width) {
  for (unsigned i = 0; i < width; ++i) out += static_cast<char>((offset >> (8 * i)) & 0xff);
}

std::size_t getOffset(const char* p, unsigned width) {
  std::size_t offset = 0;
  for (unsigned i = 0; i < width; ++i) offset |= static_cast<std::size_t>(static_cast<unsigned char>(p[i])) << (8 * i);
  return offset;
}

unsigned offsetWidth(std::size_t length) {
  if (length <= 0xff) return 1;
  if (length <= 0xffff) return 2;
  return 4;
}

}  // namespace

void RowStore::clear() {
  blocks_.clear();
  hasCurrent_ = false;
  used_ = 0;
  rows_.clear();
  deleted_.clear();
}

void RowStore::beginRow() {
  scratch_.clear();
  offsets_.clear();
}

void RowStore::add(const RawValue& value) {
  offsets_.push_back(scratch_.size());
  switch (value.type) {
    case SQLITE_INTEGER:
      scratch_ += static_cast<char>(kInteger);
      putVarint(scratch_, zigzag(value.integer));
      break;
    case SQLITE_FLOAT:
      if (isWholeReal(value.real)) {
        scratch_ += static_cast<char>(kWholeReal);
        putVarint(scratch_, zigzag(static_cast<std::int64_t>(value.real)));
      } else {
        scratch_ += static_cast<char>(kReal);
        scratch_.append(reinterpret_cast<const char*>(&value.real), sizeof(double));
      }
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
      scratch_ += static_cast<char>(value.type == SQLITE_TEXT ? kText : kBlob);
      putVarint(scratch_, value.bytes.size());
      scratch_.append(value.bytes);
      break;
    default: scratch_ += static_cast<char>(kNull);
  }
}

RowStore::Ref RowStore::store(std::string_view header, std::string_view body) {
  const std::size_t size = header.size() + body.size();
  Ref ref;
  if (size > kBlockSize) {
    // An outsized row gets a block of its own; the ordinary block keeps filling.
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    ref = {static_cast<std::uint32_t>(blocks_.size() - 1), 0};
  } else {
    if (!hasCurrent_ || used_ + size > capacity_) {
      capacity_ = hasCurrent_ ? std::min(capacity_ * 2, kBlockSize) : kFirstBlockSize;
      while (capacity_ < size) capacity_ *= 2;
      blocks_.push_back(std::make_unique_for_overwrite<char[]>(capacity_));
      current_ = blocks_.size() - 1;
      hasCurrent_ = true;
      used_ = 0;
    }
    ref = {static_cast<std::uint32_t>(current_), static_cast<std::uint32_t>(used_)};
    used_ += size;
  }
  char* at = blocks_[ref.block].get() + ref.offset;
  std::memcpy(at, header.data(), header.size());
  std::memcpy(at + header.size(), body.data(), body.size());
  return ref;
}

// A row: the offset width (1, 2 or 4), the number of values, the offsets of the values
// after the first (the first starts at 0), the values.
RowStore::Ref RowStore::storeRow() {
  const unsigned width = offsetWidth(scratch_.size());
  header_.clear();
  header_ += static_cast<char>(width);
  putVarint(header_, offsets_.size());
  for (std::size_t i = 1; i < offsets_.size(); ++i) putOffset(header_, offsets_[i], width);
  return store(header_, scratch_);
}

RowStore::RowId RowStore::commitNew() {
  rows_.push_back(storeRow());
  deleted_.push_back(false);
  return static_cast<RowId>(rows_.size() - 1);
}

void RowStore::commitReplace(RowId row) { rows_[row] = storeRow(); }

RawValue RowStore::value(RowId row, int column) const {
  const Ref ref = rows_[row];
  const char* p = blocks_[ref.block].get() + ref.offset;
  const auto width = static_cast<unsigned>(static_cast<unsigned char>(*p++));
  const std::uint64_t count = getVarint(p);
  if (column < 0 || static_cast<std::uint64_t>(column) >= count) return {};
  const char* values = p + (count - 1) * width;
  const char* at = values + (column == 0 ? 0 : getOffset(p + static_cast<std::size_t>(column - 1) * width, width));
  return readValue(at);
}

}  // namespace vordan::db::detail
