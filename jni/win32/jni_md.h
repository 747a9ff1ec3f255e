/* Machine-dependent JNI types for 32-bit Windows.
 *
 * The JDK on the build machine ships only the Linux variant of this header.
 * On 32-bit Windows every JNI entry point uses the stdcall convention, and
 * jint is a 32-bit long, as the VM's own headers for that platform define. */
#ifndef _JAVASOFT_JNI_MD_H_
#define _JAVASOFT_JNI_MD_H_

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef long jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
