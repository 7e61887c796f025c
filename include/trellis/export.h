#ifndef TRELLIS_EXPORT_H_
#define TRELLIS_EXPORT_H_

/* The one export macro of the deliverables: everything else is built hidden. */
#if defined(__GNUC__)
#define TRELLIS_EXPORT __attribute__((visibility("default")))
#else
#define TRELLIS_EXPORT
#endif

#endif /* TRELLIS_EXPORT_H_ */
